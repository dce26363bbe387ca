#pragma once
// Joints between two rigid bodies, for ragdolls: the body on the joint's own object hangs on
// `connectedBody` at a pivot. The pivot and axis are fixed in both bodies as they lie when the
// joint is enabled (its rest pose), and the limits are measured from that pose. The joint acts
// once both bodies are in the world and lets go when either leaves it; while both are kinematic
// it holds nothing (they follow their objects). Without a connected body it holds nothing.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace dl {

class RigidBody;

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  Ref<RigidBody> connectedBody;  // the other body (the parent bone)
  Vec3 anchor{0};                // m, local to the joint's object: the pivot
  Vec3 axis{1, 0, 0};            // local to the joint's object: hinge axis, or twist axis
  bool enableCollision = false;  // whether the two joined bodies still collide with each other

  // A physics constraint joins the two bodies now.
  bool isJoined() const;

  struct Impl;
  Impl* impl() const { return impl_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  Impl* impl_ = nullptr;
};

// A ball-and-socket joint: the body swings in a cone about `axis` and twists about it.
class BallJoint : public Joint {
 public:
  float swingLimit = 45.0f;  // degrees, half-angle of the cone
  float twistLimit = 20.0f;  // degrees, either way about the axis
};

// A hinge about `axis`, turning between the limits (measured from the rest pose).
class HingeJoint : public Joint {
 public:
  float lowerLimit = -45.0f;  // degrees
  float upperLimit = 45.0f;   // degrees
};

}  // namespace dl
