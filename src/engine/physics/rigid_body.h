#pragma once
// A dynamic body simulated by the physics world. Colliders on its object and on descendants
// without a body of their own form its compound shape. Moving its object's transform by code
// teleports the body at the next step.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace dl {

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// Rotation locks, about the body's own axes.
enum RigidBodyConstraints : unsigned {
  kConstraintsNone = 0,
  kFreezeRotationX = 1u << 0,
  kFreezeRotationY = 1u << 1,
  kFreezeRotationZ = 1u << 2,
};

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass() const { return mass_; }  // kg
  void setMass(float kg);
  float drag() const { return drag_; }  // 1/s, linear damping
  void setDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }  // 1/s
  void setAngularDrag(float perSecond);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  // A kinematic body holds still unless moved by code; switching back keeps its pose.
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  unsigned constraints() const { return constraints_; }
  void setConstraints(unsigned flags);
  Vec3 centerOfMass() const { return centerOfMass_; }  // m, local to the body's object
  void setCenterOfMass(const Vec3& local);

  Vec3 velocity() const;  // m/s, world
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // rad/s, world
  void setAngularVelocity(const Vec3& w);
  Vec3 position() const;  // world position of the body's object
  Quat rotation() const;

  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);  // N (world)
  void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);  // N m (world)
  // Rotate-to request: applied at the next physics step.
  void moveRotation(const Quat& rotation);
  void movePosition(const Vec3& position);
  Vec3 pointVelocity(const Vec3& worldPoint) const;

  // Backend state, owned by the physics world.
  struct Impl;
  Impl* impl() const { return impl_; }

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  unsigned constraints_ = kConstraintsNone;
  Vec3 centerOfMass_{0, 0, 0};
  Impl* impl_ = nullptr;
};

}  // namespace dl
