#pragma once
// Private to the physics module: the Bullet side of a wheel and the per-body wheel solve.
#include <limits>
#include <vector>

#include "engine/physics/detail/bullet_types.h"
#include "engine/physics/wheel_collider.h"

namespace dl {

class PhysicsWorld;
struct WheelContact;

struct WheelCollider::Impl {
  PhysicsWorld* world = nullptr;  // set while registered
  RigidBody* body = nullptr;      // the body it hangs from, grouped by the world

  // The ray origin in the body's centre-of-mass frame and the wheel's rotation relative to the
  // body, kept until the wheel moves on the body.
  uint64_t anchorChanges = std::numeric_limits<uint64_t>::max();
  Vec3 anchorCenter{std::numeric_limits<float>::quiet_NaN()};
  Vec3 anchorCom{0};
  btVector3 anchor{0, 0, 0};
  btMatrix3x3 relBasis = btMatrix3x3::getIdentity();

  // Accumulated impulses of the last step (N s), to warm-start the next.
  float lambdaN = 0, lambdaX = 0, lambdaY = 0;
  bool hadContact = false;

  // The last cast, for the debug view.
  btVector3 rayFrom{0, 0, 0}, rayTo{0, 0, 0};

  // One step of the wheels of `body` (wheel_solver.cpp).
  static void solve(btCollisionWorld& world, unsigned layerMask, RigidBody& body,
                    const std::vector<WheelCollider*>& wheels, float dt);
  static void clearContact(WheelCollider& w);
  static void keepContact(const WheelContact& c, float dt, bool dynamic);
  // Drops a ground hit on a collider that leaves the world (it may be freed before the next step).
  static void forgetGround(WheelCollider& w, const Collider& c);
};

}  // namespace dl
