/*
 * Turns changes in an object's activity into component callbacks. Attaching, activating and
 * reparenting lead to updateComponentLife, which compares what a component should be with its
 * flags and runs awake, onEnable or onDisable to close the gap. While the engine is building, the
 * object is queued instead.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"

namespace dl {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  engine_.registerComponent(c);
  if (engine_.isBuilding()) {
    engine_.deferLife(*this);
    return;
  }
  updateComponentLife(c);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

void GameObject::onParentChanged() {
  refreshActive();
}

void GameObject::refreshActive() {
  Transform* parent = transform_.parent();
  bool now = activeSelf_ && !destroyed_ && (!parent || parent->gameObject().activeInHierarchy_);
  // No change here means none for the children either, so the walk stops.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!engine_.isBuilding()) {
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < components_.size(); ++i)
      updateComponentLife(*components_[i]);
  } else {
    engine_.deferLife(*this);
  }
  // Copied, since a callback may reparent children during the walk.
  std::vector<Transform*> children = transform_.children();
  for (Transform* child : children)
    child->gameObject().refreshActive();
}

void GameObject::updateComponentLife(Component& c) {
  if (engine_.isBuilding()) return;  // the builder's end runs these for everything built
  if (activeInHierarchy_ && !c.awoken_ && !c.destroyed_) {
    c.awoken_ = true;
    c.awake();
  }
  // Worked out after awake, which may itself disable the component.
  bool shouldLive = activeInHierarchy_ && c.enabled_ && !c.destroyed_ && c.awoken_;
  if (shouldLive && !c.live_) {
    c.live_ = true;
    c.onEnable();
    // onEnable may have switched the component off again; then no start is queued.
    if (!c.started_ && c.live_) engine_.scheduleStart(c);
  } else if (!shouldLive && c.live_) {
    c.live_ = false;
    c.onDisable();
  }
  // Timed sequences end with their object's activity.
  if (!activeInHierarchy_ && c.hasRoutines_) c.stopAllRoutines();
}

}  // namespace dl
