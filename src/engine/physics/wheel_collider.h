#pragma once
// A ray-cast suspension wheel on the nearest rigid body up the hierarchy. The suspension runs
// along the body's down axis from the wheel object's position (plus `center`); the tyre model
// and its formulas are described in wheel_collider.cpp.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace dl {

class Collider;
class RigidBody;

// Friction as a function of slip: a curve through (0,0), (extremumSlip, extremumValue) and
// (asymptoteSlip, asymptoteValue), flat after it, scaled by stiffness.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  float evaluate(float slip) const;  // |slip|, times stiffness
};

struct JointSpring {
  float spring = 35000.0f;      // N/m
  float damper = 4500.0f;       // N s/m
  float targetPosition = 0.5f;  // where the loaded spring rests: 0 = fully extended .. 1 = fully
                                // compressed (the spring is preloaded by the weight it carries)
};

struct WheelHit {
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  Vec3 forwardDir{0, 0, 1};
  Vec3 sidewaysDir{1, 0, 0};
  float force = 0;  // N, suspension force along the normal
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  Collider* collider = nullptr;
};

class WheelCollider : public Component {
 public:
  WheelCollider();
  ~WheelCollider() override;

  Vec3 center{0, 0, 0};                // m, local to the wheel's object
  float radius = 0.5f;                 // m
  float mass = 20.0f;                  // kg, for the wheel's rotational inertia
  float suspensionDistance = 0.3f;     // m
  float wheelDampingRate = 0.25f;      // N m s, spin damping
  float rollingResistance = 0.0f;      // share of the tyre's load that resists its rolling
  float forceAppPointDistance = 0.0f;  // m, up from the wheel's base where forces apply
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction;
  float motorTorque = 0.0f;  // N m
  float brakeTorque = 0.0f;  // N m
  float steerAngle = 0.0f;   // degrees about the body's up axis

  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  bool getGroundHit(WheelHit& hit) const;
  // Wheel centre and rotation (steer and spin) in world space.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  float compression() const { return compression_; }  // m, how far the spring is pushed in
  RigidBody* attachedRigidbody() const;

  // Run by the physics world every fixed step, before the world steps: the wheels of one body
  // are solved together. Calling it by hand solves this wheel alone (an extra step for it).
  void simulate(float dt);

  // Backend state, owned by the physics world.
  struct Impl;
  Impl* impl() const { return impl_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  float rpm_ = 0;
  float angularVelocity_ = 0;  // rad/s
  float spinAngle_ = 0;        // degrees, for the pose
  float compression_ = 0;
  bool grounded_ = false;
  WheelHit hit_;
  Impl* impl_ = nullptr;
};

}  // namespace dl
