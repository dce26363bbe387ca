// Keeping Bullet and the transforms in step: before a step, whatever code moved is teleported
// (bodies, static colliders, colliders moved on their body) and move requests are applied; after
// it, dynamic bodies write their pose back to their objects.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/detail/body_impl.h"
#include "engine/physics/detail/collider_impl.h"
#include "engine/physics/detail/wheel_impl.h"
#include "engine/physics/detail/world_impl.h"

namespace dl {

void PhysicsWorld::Impl::syncBeforeStep() {
  std::vector<Collider*> rebuild;  // scale or parent changed: rebuilt after the loops
  syncStatics(rebuild);
  for (RigidBody* rb : bodies) {
    syncBody(*rb);
    syncChildren(*rb, rebuild);
    RigidBody::Impl::enforceRotationLocks(*rb);
  }
  for (Collider* c : riders) {  // triggers carried by a body follow it
    Collider::Impl& ci = *c->impl();
    Vec3 pos;
    Quat rot;
    phys::shapeWorldPose(*c, pos, rot);
    ci.object->setWorldTransform(phys::pose(pos, rot));
  }
  for (Collider* c : rebuild)
    if (c->impl() && c->impl()->registered) reattach(*c);
  joinWaitingJoints();
}

// Static colliders moved by code since the last step.
void PhysicsWorld::Impl::syncStatics(std::vector<Collider*>& rebuild) {
  for (Collider* c : statics) {
    Collider::Impl& ci = *c->impl();
    const Transform& t = c->transform();
    uint64_t changes = t.changeCount();
    if (changes == ci.syncedChanges) continue;
    ci.syncedChanges = changes;
    if (t.lossyScale() != ci.scale || (!phys::isMesh(*c) && nearestBody(t))) {
      rebuild.push_back(c);
      continue;
    }
    Vec3 pos;
    Quat rot;
    phys::shapeWorldPose(*c, pos, rot);
    ci.object->setWorldTransform(phys::pose(pos, rot));
    ci.object->setInterpolationWorldTransform(ci.object->getWorldTransform());
    world.updateSingleAabb(ci.object.get());
  }
}

// A body moved by code (teleported) and the move asked of it (moved there by the step).
void PhysicsWorld::Impl::syncBody(RigidBody& rb) {
  RigidBody::Impl& b = *rb.impl();
  btRigidBody& body = *b.body;
  const Transform& t = rb.transform();
  const bool teleported = t.changeCount() != b.syncedChanges;  // moved by code, or its parent was
  if (rb.isKinematic()) {
    if (teleported || b.movePosition || b.moveRotation)
      b.wakeKinematic();
    else
      b.restIfStill();
  }
  if (teleported) {
    RigidBody::Impl::teleportToTransform(rb);
    b.depth = phys::depthOf(t);
    bodiesSorted = false;
    // A pose set after a move was asked for (a revive placing the bike at its checkpoint
    // while last frame's turn request waits) wins: the request was made from the old pose.
    if (b.moveChanges != t.changeCount()) {
      b.movePosition.reset();
      b.moveRotation.reset();
    }
  }
  if (!b.movePosition && !b.moveRotation) return;
  Vec3 pos;
  Quat rot;
  b.objectPose(pos, rot);
  if (b.movePosition) pos = *b.movePosition;
  if (b.moveRotation) rot = *b.moveRotation;
  b.movePosition.reset();
  b.moveRotation.reset();
  btTransform frame = b.frameFor(pos, rot);
  body.setWorldTransform(frame);
  // A kinematic body gets the velocity of the move from Bullet; a dynamic one keeps its own.
  if (!rb.isKinematic()) body.setInterpolationWorldTransform(frame);
  body.updateInertiaTensor();
  body.activate(true);
  b.moved = true;
}

// Colliders moved on the body (a swinging part): their place in the compound.
void PhysicsWorld::Impl::syncChildren(RigidBody& rb, std::vector<Collider*>& rebuild) {
  RigidBody::Impl& b = *rb.impl();
  bool moved = false;
  const uint64_t bodyChanges = rb.transform().changeCount();
  for (Collider* c : b.children) {
    Collider::Impl& ci = *c->impl();
    const Transform& ct = c->transform();
    uint64_t rel = ct.changeCount() - bodyChanges;
    if (rel == ci.syncedChanges) continue;
    ci.syncedChanges = rel;
    if (ct.lossyScale() != ci.scale || nearestBody(ct) != &rb) {
      rebuild.push_back(c);
      continue;
    }
    b.compound->updateChildTransform(ci.childIndex, childPose(*c, rb), false);
    moved = true;
  }
  if (moved) rebuildCompoundMass(rb);
}

void PhysicsWorld::Impl::simulateWheels(float dt) {
  groupWheels();
  for (RigidBody* rb : bodies) {
    RigidBody::Impl& b = *rb->impl();
    if (b.wheels.empty()) continue;
    unsigned layers = layerMasks[rb->gameObject().layer() & 31];
    WheelCollider::Impl::solve(world, layers, *rb, b.wheels, dt);
  }
}

void PhysicsWorld::Impl::writeBackAfterStep() {
  if (!bodiesSorted) {
    // Parents first, so a child body's world pose is written under its parent's new pose.
    std::stable_sort(bodies.begin(), bodies.end(), [](RigidBody* a, RigidBody* b) {
      return a->impl()->depth < b->impl()->depth;
    });
    bodiesSorted = true;
  }
  // Dynamic bodies that moved, and kinematic ones that were asked to move.
  auto writes = [](const RigidBody& rb) {
    return rb.isKinematic() ? rb.impl()->moved : rb.impl()->body->isActive();
  };
  for (RigidBody* rb : bodies) {
    if (!writes(*rb)) continue;
    Vec3 pos;
    Quat rot;
    rb->impl()->objectPose(pos, rot);
    rb->transform().setPositionAndRotation(pos, rot);
  }
  // Recorded after all writes: a parent's write is not a teleport of its child bodies. Other
  // kinematic bodies keep their old count, so a dynamic parent's move shows up as theirs to follow.
  for (RigidBody* rb : bodies) {
    if (writes(*rb)) rb->impl()->syncedChanges = rb->transform().changeCount();
    rb->impl()->moved = false;
  }
}

}  // namespace dl
