/*
 * Ties a collider's life to the physics world: enabling adds it, disabling or destroying removes
 * it, and a change of trigger flag or shape takes it out and puts it back so it is built anew. A
 * collider that isn't registered skips that rebuild.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/detail/collider_impl.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace dl {

Collider::Impl& Collider::Impl::of(Collider& c) {
  // Created on first use, then kept through disabling until the destructor deletes it.
  if (!c.impl_) c.impl_ = new Impl;
  return *c.impl_;
}

void Collider::Impl::reregister(Collider& c) {
  if (!c.impl_ || !c.impl_->registered) return;
  PhysicsWorld::Impl& w = c.impl_->world->impl();
  w.removeCollider(c);
  w.addCollider(c);
}

Collider::~Collider() {
  if (impl_ && impl_->registered) impl_->world->impl().removeCollider(*this);
  delete impl_;
}

void Collider::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  Impl::reregister(*this);
}

RigidBody* Collider::attachedRigidbody() const {
  // A registered collider answers with the body recorded for it; otherwise the hierarchy is
  // searched, except for meshes, which are static.
  if (impl_ && impl_->registered) return impl_->body;
  if (phys::isMesh(*this)) return nullptr;
  return gameObject().getComponentInParent<RigidBody>();
}

void Collider::onEnable() {
  Impl::of(*this);
  system<PhysicsWorld>().impl().addCollider(*this);
}

void Collider::onDisable() {
  if (impl_ && impl_->registered) impl_->world->impl().removeCollider(*this);
}

void Collider::onDestroy() {}

void Collider::shapeChanged() {
  Impl::reregister(*this);
}

void ConstantForce::fixedStep() {
  auto* rb = getComponent<RigidBody>();
  if (!rb) return;
  if (force != Vec3(0)) rb->addForce(force);
  if (relativeForce != Vec3(0)) rb->addRelativeForce(relativeForce);
  if (torque != Vec3(0)) rb->addTorque(torque);
}

}  // namespace dl
