/*
 * Defines the scene node that owns its components and answers searches through them. Queries match
 * by dynamic_cast, so asking for a base class also finds derived components, and destroyed ones
 * are passed over. Searches among children or parents follow the transform tree. Activity is kept
 * as the object's own switch plus a cached result that takes its ancestors into account.
 */
#pragma once
// A named node of a scene: tag, layer, active flag, a transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace dl {

class Engine;

class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Keeps the low five bits, so layers stay in 0 to 31: 32 becomes 0 and 33 becomes 1.
  void setLayer(int layer) { layer_ = layer & 31; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  bool isDestroyed() const { return destroyed_; }

  // Adds a component. Its awake and onEnable run at once when the object is active (unless a
  // scene is being built: then they run when the builder returns).
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move empties c. The component keeps its address on the heap while
    // components_ grows. Its awake may already have run when the caller gets the reference, so
    // fields set afterwards can come too late for it.
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth-first, this object first. Inactive objects are skipped unless includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() {
    // Starts with this object itself and, unlike the search through children, ignores whether
    // objects are active.
    for (Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) {
    // An inactive object ends the walk for its whole subtree.
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : getComponents<T>())
      out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject().collectInChildren(out, includeInactive);
  }
  void attach(std::unique_ptr<Component> component);
  void onParentChanged();
  void refreshActive();
  void updateComponentLife(Component& c);

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Starts false so that the first refreshActive sees a change and brings the object to life.
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool surviveSceneChange_ = false;
  bool tornDown_ = false;  // its onDisable/onDestroy have run
  // Declared before components_ so that it is destroyed after them; a component's destructor can
  // still reach the transform.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because the body needs the complete GameObject type.
template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace dl
