/*
 * Records a joint's rest pose on enable as one frame relative to each body's object, then
 * registers it with the physics world, which builds the constraint from those frames before a
 * later step.
 */
#include "engine/physics/joint.h"

#include "engine/core/game_object.h"
#include "engine/math/rotation.h"
#include "engine/physics/detail/joint_impl.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/rigid_body.h"

namespace dl {

Joint::Joint() : impl_(new Impl) {}

Joint::~Joint() {
  delete impl_;
}

bool Joint::isJoined() const {
  return impl_->constraint != nullptr;
}

void Joint::onEnable() {
  // The joint frame in the world now: at the pivot, x along the axis.
  const Transform& t = transform();
  // A zero axis falls back to kVecRight, since normalizing it would give NaN.
  const Vec3 worldAxis = t.rotation() * (glm::length(axis) > 0 ? glm::normalize(axis) : kVecRight);
  const Quat frameRot = FromToRotation(kVecRight, worldAxis);
  const btTransform world = phys::pose(t.transformPoint(anchor), frameRot);
  // With the object unrotated at (0,2,0) and the pivot at (0,3,0), the origin becomes (0,1,0).
  impl_->frameInOwn = phys::pose(t.position(), t.rotation()).inverse() * world;
  // Set connectedBody before enabling: its frame is captured only here.
  if (const RigidBody* other = connectedBody.get()) {
    const Transform& o = other->transform();
    impl_->frameInConnected = phys::pose(o.position(), o.rotation()).inverse() * world;
  }
  system<PhysicsWorld>().impl().addJoint(*this);
}

void Joint::onDisable() {
  // removeJoint clears world, so a repeated disable does nothing.
  if (impl_->world) impl_->world->impl().removeJoint(*this);
}

}  // namespace dl
