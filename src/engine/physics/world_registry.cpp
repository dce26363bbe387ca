// Which Bullet objects exist for the components: bodies with their compound shapes, static
// colliders, triggers and wheels, and how they move between each other as components come and go.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/detail/body_impl.h"
#include "engine/physics/detail/collider_impl.h"
#include "engine/physics/detail/wheel_impl.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/wheel_collider.h"

namespace dl {

using phys::bt;

namespace {
// Drops each occurrence of value and keeps the order of the rest. A value that isn't in the list
// changes nothing, and detach relies on that.
template <class T>
void eraseValue(std::vector<T*>& v, T* value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

// The compound's origin is the body's centre of mass, not the object's origin, so the pose
// relative to the object is shifted back by com. With a collider 1 above the object's origin and
// com 0.25 above it, the child sits at 0.75.
btTransform PhysicsWorld::Impl::childPose(const Collider& c, const RigidBody& body) {
  Vec3 pos;
  Quat rot;
  phys::shapeWorldPose(c, pos, rot);
  const Transform& bodyT = body.transform();
  btTransform rel = phys::pose(bodyT.position(), bodyT.rotation()).inverse() * phys::pose(pos, rot);
  btTransform shift(btQuaternion::getIdentity(), -phys::bt(body.impl()->com));
  return shift * rel;
}

// The walk starts at t itself, so a body on the collider's own object wins over one further up.
// Bodies not in the world are passed over, and the search goes on to their parents.
RigidBody* PhysicsWorld::Impl::nearestBody(const Transform& t) {
  for (const Transform* at = &t; at; at = at->parent()) {
    for (const auto& c : at->gameObject().components()) {
      auto* rb = dynamic_cast<RigidBody*>(c.get());
      if (rb && rb->impl() && rb->impl()->inWorld()) return rb;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Impl::addBody(RigidBody& rb) {
  RigidBody::Impl& b = RigidBody::Impl::of(rb);
  if (b.inWorld()) return;
  RigidBody::Impl::teleportToTransform(rb);
  RigidBody::Impl::applyGravityFlag(rb, world.getGravity());
  world.addRigidBody(b.body.get(), phys::kGroupBody, phys::kMaskBody);
  if (rb.isKinematic()) b.wakeKinematic();
  // Set before the loop below, because nearestBody accepts only bodies that are in the world.
  b.world = &owner;
  b.depth = phys::depthOf(rb.transform());
  bodies.push_back(&rb);
  bodiesSorted = false;
  wheelsDirty = true;
  // Colliders below that had no nearer body join this one.
  for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(true)) {
    Collider::Impl* ci = c->impl();
    // Mesh colliders are skipped because attach never gives them a body. A collider that already
    // sits on a nearer body compares equal and stays where it is.
    if (ci && ci->registered && !phys::isMesh(*c) && nearestBody(c->transform()) != ci->body)
      reattach(*c);
  }
}

void PhysicsWorld::Impl::removeBody(RigidBody& rb) {
  RigidBody::Impl* b = rb.impl();
  if (!b || !b->inWorld()) return;
  triggers.bodyRemoved(rb);
  releaseJointsOf(rb);
  world.removeRigidBody(b->body.get());
  // Cleared before the colliders are moved, so that nearestBody no longer finds this body and
  // reattach can't put them back on it.
  b->world = nullptr;
  eraseValue(bodies, &rb);
  wheelsDirty = true;
  // The regrouping waits for the next groupWheels, so pointers to this body are cleared here at
  // once.
  for (WheelCollider* w : wheels)
    if (w->impl()->body == &rb) w->impl()->body = nullptr;
  // Its colliders go to the next body up, or become static; those whose object is going away
  // only leave (their own onDisable follows).
  std::vector<Collider*> moved = b->children;
  // Triggers carried by the body are not among its children; they are found through riders.
  for (Collider* c : riders)
    if (c->impl()->body == &rb) moved.push_back(c);
  // The loop runs over a copy, since detach and attach edit both children and riders.
  for (Collider* c : moved) {
    const GameObject& o = c->gameObject();
    if (o.activeInHierarchy() && !o.isDestroyed() && c->enabled())
      reattach(*c);
    else
      detach(*c);
  }
}

// Expects a body already in the world. Bullet sorts bodies into static and moving ones when they
// are added, so new mass properties go in between removal and re-adding. The bodies list,
// colliders and wheels are left as they are.
void PhysicsWorld::Impl::refreshBody(RigidBody& rb) {
  RigidBody::Impl& b = *rb.impl();
  world.removeRigidBody(b.body.get());
  RigidBody::Impl::applyMassProps(rb);
  RigidBody::Impl::applyGravityFlag(rb, world.getGravity());
  world.addRigidBody(b.body.get(), phys::kGroupBody, phys::kMaskBody);
  if (rb.isKinematic()) b.wakeKinematic();
}

// Runs after any change to the compound's children, since bounds and mass both depend on them. A
// body already taken out of the world skips the bounds update there.
void PhysicsWorld::Impl::rebuildCompoundMass(RigidBody& rb) {
  RigidBody::Impl& b = *rb.impl();
  b.compound->recalculateLocalAabb();
  RigidBody::Impl::applyMassProps(rb);
  // New bounds at once, so that rays before the next step see the new shape.
  if (b.inWorld()) world.updateSingleAabb(b.body.get());
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Impl::addCollider(Collider& c) {
  Collider::Impl& ci = Collider::Impl::of(c);
  if (ci.registered) return;
  // Registered means the collider takes part, not that it has a shape: an empty mesh stays
  // registered, and a later reattach tries to build it again.
  ci.registered = true;
  ci.world = &owner;
  attach(c);
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
  Collider::Impl* ci = c.impl();
  if (!ci || !ci->registered) return;
  detach(c);
  ci->registered = false;
  ci->world = nullptr;
}

// Detach has to come first: attach overwrites the shape and object, which Bullet would still be
// pointing at.
void PhysicsWorld::Impl::reattach(Collider& c) {
  detach(c);
  attach(c);
}

// A trigger gets a collision object of its own, and so does a collider without a body. Any other
// collider becomes a child of its body's compound. A trigger under a body still records that body,
// which is how removeBody finds it.
void PhysicsWorld::Impl::attach(Collider& c) {
  Collider::Impl& ci = *c.impl();
  const Transform& t = c.transform();
  ci.scale = t.lossyScale();
  ci.shape = phys::buildShape(c, ci.scale, ci);
  if (!ci.shape) return;  // an empty mesh: nothing to collide with
  RigidBody* body = phys::isMesh(c) ? nullptr : nearestBody(t);
  ci.body = body;
  if (c.isTrigger() || !body) {
    Vec3 pos;
    Quat rot;
    phys::shapeWorldPose(c, pos, rot);
    ci.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *ci.object;
    o.setCollisionShape(ci.shape.get());
    o.setWorldTransform(phys::pose(pos, rot));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    ci.info = {c.isTrigger() ? phys::Kind::Trigger : phys::Kind::Static, body, &c};
    o.setUserPointer(&ci.info);
    if (c.isTrigger()) {
      int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
      flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      o.setCollisionFlags(flags);
      if (body) {
        o.forceActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&o, phys::kGroupBodyTrigger, phys::kMaskBodyTrigger);
        // Riders get their pose from syncBeforeStep on every call, while statics are touched only
        // when their change count differs.
        riders.push_back(&c);
      } else {
        // Static objects sleep: Bullet then leaves their bounds alone until we move them.
        o.forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&o, phys::kGroupTrigger, phys::kMaskTrigger);
        statics.push_back(&c);
      }
    } else {
      o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      o.forceActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(&o, phys::kGroupStatic, phys::kMaskStatic);
      statics.push_back(&c);
    }
    ci.syncedChanges = t.changeCount();
    return;
  }
  RigidBody::Impl& b = *body->impl();
  // The compound's child list and b.children run in parallel, and childIndex is the position in
  // both.
  b.compound->addChildShape(childPose(c, *body), ci.shape.get());
  b.children.push_back(&c);
  ci.childIndex = static_cast<int>(b.children.size()) - 1;
  // Stored relative to the body, so moving the body alone is no change. With counts 7 and 5 the
  // stored value is 2; if a body move raises both by one, 8 - 6 is still 2, but moving the
  // collider itself then gives 9 - 6 = 3 and syncChildren updates it.
  ci.syncedChanges = t.changeCount() - body->transform().changeCount();
  rebuildCompoundMass(*body);
}

void PhysicsWorld::Impl::detach(Collider& c) {
  Collider::Impl& ci = *c.impl();
  // No shape means nothing is attached, so a second detach does nothing.
  if (!ci.shape) return;
  triggers.colliderRemoved(c);
  for (WheelCollider* w : wheels)
    WheelCollider::Impl::forgetGround(*w, c);
  if (ci.object) {
    world.removeCollisionObject(ci.object.get());
    // The collider is in just one of these lists; the other call finds nothing.
    eraseValue(statics, &c);
    eraseValue(riders, &c);
    ci.object.reset();
  } else if (ci.body) {
    RigidBody::Impl& b = *ci.body->impl();
    const size_t index = static_cast<size_t>(ci.childIndex);
    // Bullet moves the last child into the freed slot; mirror that.
    b.compound->removeChildShapeByIndex(ci.childIndex);
    // With children A, B, C, removing index 0 puts C in slot 0 and sets its childIndex to 0.
    // Removing C itself leaves index 2 equal to the new size, so no index needs correcting.
    b.children[index] = b.children.back();
    b.children.pop_back();
    if (index < b.children.size()) b.children[index]->impl()->childIndex = static_cast<int>(index);
    // Drop the cached contact algorithms that still point at the removed child.
    if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
      world.getPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    rebuildCompoundMass(*ci.body);
  }
  ci.body = nullptr;
  ci.childIndex = -1;
  // Released only now that neither the world nor the compound points at the shape. The mesh array
  // goes after it, because a Bullet mesh shape reads its triangles without owning them.
  ci.shape.reset();
  ci.meshArray.reset();
}

// ---------------------------------------------------------------- wheels

void PhysicsWorld::Impl::addWheel(WheelCollider& w) {
  // Adding a wheel twice keeps one entry, so it is grouped, and later solved, once.
  if (std::find(wheels.begin(), wheels.end(), &w) == wheels.end()) wheels.push_back(&w);
  wheelsDirty = true;
}

void PhysicsWorld::Impl::removeWheel(WheelCollider& w) {
  eraseValue(wheels, &w);
  if (WheelCollider::Impl* wi = w.impl()) wi->body = nullptr;
  wheelsDirty = true;
}

// Rebuilds the lists from scratch, but only when marked dirty, so simulateWheels can call it each
// time. A wheel with no body above it gets a null body and joins no list.
void PhysicsWorld::Impl::groupWheels() {
  if (!wheelsDirty) return;
  wheelsDirty = false;
  for (RigidBody* rb : bodies)
    rb->impl()->wheels.clear();
  for (WheelCollider* w : wheels) {
    RigidBody* rb = nearestBody(w->transform());
    w->impl()->body = rb;
    if (!rb) continue;
    RigidBody::Impl& b = *rb->impl();
    b.wheels.push_back(w);
    // Wheel impulses do not wake a sleeping body, so a wheeled body stays awake.
    if (!rb->isKinematic()) b.body->forceActivationState(DISABLE_DEACTIVATION);
  }
}

}  // namespace dl
