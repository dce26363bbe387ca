#pragma once
// Collision shapes. Under a rigid body (on its object or a descendant without its own body)
// they form the body's compound shape; without one they are static. A trigger collider
// reports enter/leave instead of colliding. The layer is its object's layer.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace dl {

class RigidBody;

class Collider : public Component {
 public:
  ~Collider() override;
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // The body this collider belongs to (nearest up the hierarchy), or null for a static one.
  RigidBody* attachedRigidbody() const;
  struct Impl;
  Impl* impl() const { return impl_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  // Rebuilds the backend shape after a size change.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  bool trigger_ = false;
  Impl* impl_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};  // m, local
  Vec3 size{1, 1, 1};    // m, full extents, local
  void setSize(const Vec3& s) {
    size = s;
    shapeChanged();
  }
};

class SphereCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;  // m
};

// Axis along local y.
class CapsuleCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;  // m
  float height = 2.0f;  // m, end to end
};

// Static triangle mesh (no rigid body).
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;  // local
  std::vector<uint32_t> triangles;
};

// Adds its forces every fixed step while enabled (to the rigid body on its object).
class ConstantForce : public Component {
 public:
  Vec3 force{0, 0, 0};          // N, world
  Vec3 relativeForce{0, 0, 0};  // N, body space
  Vec3 torque{0, 0, 0};         // N m, world

 protected:
  void fixedStep() override;
};

}  // namespace dl
