#pragma once
// Position, rotation and scale of a game object, local to its parent, with world-space views.
// World values are computed from the parent chain on demand and kept until something on the
// chain changes (every change takes a stamp from one rising clock, so a kept value is good while
// no stamp on its chain is newer than it).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/rotation.h"

namespace dl {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  // Local pose, relative to the parent.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Euler(e)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void setEulerAngles(const Vec3& e) { setRotation(Euler(e)); }
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;

  Vec3 forward() const { return rotation() * kVecForward; }
  Vec3 right() const { return rotation() * kVecRight; }
  Vec3 up() const { return rotation() * kVecUp; }
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(const Vec3& world) const;

  void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
  void rotate(const Vec3& localEulerDegrees) {
    setLocalRotation(localRotation_ * Euler(localEulerDegrees));
  }
  void lookAt(const Vec3& worldTarget, const Vec3& worldUp = kVecUp);

  // Hierarchy. setParent keeps the world pose unless keepWorld is false.
  Transform* parent() const { return parent_; }
  void setParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  Transform* find(const std::string& path) const;  // child path such as "Body/Handlebar"
  bool isChildOf(const Transform& other) const;
  Transform& root();

  // Rises with every change made to this transform or one of its ancestors by code; the physics
  // uses it to tell a teleport from its own writes.
  uint64_t changeCount() const;

 private:
  friend class GameObject;
  void touch();
  // No transform from here up changed after `stamp`.
  bool unchangedSince(uint64_t stamp) const;

  GameObject& owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t changes_ = 0;  // the stamp of the last change
  // The world matrix and rotation as last computed, and the stamps they were computed at (0:
  // not yet).
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable uint64_t worldAt_ = 0, worldRotationAt_ = 0;
};

}  // namespace dl
