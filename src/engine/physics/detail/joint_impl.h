#pragma once
// Private to the physics module: the Bullet side of a joint.
#include <memory>

#include "engine/physics/detail/bullet_types.h"
#include "engine/physics/joint.h"

namespace dl {

class PhysicsWorld;

struct Joint::Impl {
  PhysicsWorld* world = nullptr;  // set while the joint is registered
  // The joint frame (pivot, with x along the axis) in each body's object frame, at enable.
  btTransform frameInOwn, frameInConnected;
  std::unique_ptr<btTypedConstraint> constraint;  // while both bodies are in the world
  RigidBody* own = nullptr;                       // the bodies the constraint was made for
  RigidBody* connected = nullptr;
};

}  // namespace dl
