// Which joints have a Bullet constraint: made before a step once both bodies are in the world,
// dropped when a joint is disabled or one of its bodies leaves the world.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/detail/body_impl.h"
#include "engine/physics/detail/joint_impl.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/joint.h"

namespace dl {

namespace {

constexpr float kRadians = 3.14159265358979f / 180.0f;

// A body's Bullet frame sits at its centre of mass: the joint frame in it, from the frame in its
// object.
btTransform inBodyFrame(const RigidBody& rb, const btTransform& inObject) {
  return btTransform(btQuaternion::getIdentity(), -phys::bt(rb.impl()->com)) * inObject;
}

std::unique_ptr<btTypedConstraint> makeConstraint(Joint& j, RigidBody& own, RigidBody& other) {
  btRigidBody& a = *own.impl()->body;
  btRigidBody& b = *other.impl()->body;
  const btTransform fa = inBodyFrame(own, j.impl()->frameInOwn);
  const btTransform fb = inBodyFrame(other, j.impl()->frameInConnected);
  if (auto* ball = dynamic_cast<BallJoint*>(&j)) {
    // The cone-twist constraint twists about the frames' x axis, which lies along `axis`.
    auto c = std::make_unique<btConeTwistConstraint>(a, b, fa, fb);
    const float swing = std::max(ball->swingLimit, 0.0f) * kRadians;
    c->setLimit(swing, swing, std::max(ball->twistLimit, 0.0f) * kRadians);
    return c;
  }
  if (auto* hinge = dynamic_cast<HingeJoint*>(&j)) {
    // Bullet's hinge turns about the frames' z axis: turn x (our axis) onto z.
    const btTransform xToZ(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI));
    auto c = std::make_unique<btHingeConstraint>(a, b, fa * xToZ, fb * xToZ);
    // Bullet measures the connected body's turn against ours; ours against it is the opposite.
    c->setLimit(-hinge->upperLimit * kRadians, -hinge->lowerLimit * kRadians);
    return c;
  }
  return nullptr;
}

}  // namespace

void PhysicsWorld::Impl::addJoint(Joint& j) {
  j.impl()->world = &owner;
  if (std::find(joints.begin(), joints.end(), &j) == joints.end()) joints.push_back(&j);
}

void PhysicsWorld::Impl::removeJoint(Joint& j) {
  Joint::Impl& ji = *j.impl();
  if (ji.constraint) world.removeConstraint(ji.constraint.get());
  ji.constraint.reset();
  ji.own = ji.connected = nullptr;
  ji.world = nullptr;
  joints.erase(std::remove(joints.begin(), joints.end(), &j), joints.end());
}

void PhysicsWorld::Impl::releaseJointsOf(const RigidBody& rb) {
  for (Joint* j : joints) {
    Joint::Impl& ji = *j->impl();
    if (!ji.constraint || (ji.own != &rb && ji.connected != &rb)) continue;
    world.removeConstraint(ji.constraint.get());
    ji.constraint.reset();
    ji.own = ji.connected = nullptr;
  }
}

void PhysicsWorld::Impl::joinWaitingJoints() {
  for (Joint* j : joints) {
    Joint::Impl& ji = *j->impl();
    if (ji.constraint) {
      // Two kinematic bodies follow their objects; the joint between them rests.
      ji.constraint->setEnabled(!(ji.own->isKinematic() && ji.connected->isKinematic()));
      continue;
    }
    // The cheap test first: an inert ragdoll's joints wait here every step.
    RigidBody* other = j->connectedBody.get();
    if (!other || !other->impl() || !other->impl()->inWorld()) continue;
    RigidBody* own = j->gameObject().getComponent<RigidBody>();
    if (!own || own == other || !own->impl() || !own->impl()->inWorld()) continue;
    ji.constraint = makeConstraint(*j, *own, *other);
    if (!ji.constraint) continue;
    ji.own = own;
    ji.connected = other;
    world.addConstraint(ji.constraint.get(), !j->enableCollision);
  }
}

}  // namespace dl
