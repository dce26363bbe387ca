/*
 * Wraps a Bullet rigid body behind an engine component. The component's fields hold the settings,
 * and the Bullet side is built on first need by Impl::of, which applies the settings stored so
 * far; until then most setters only store their value. Bullet places a body by its centre of mass
 * while the engine places it by its object's origin, so poses pass through frameFor one way and
 * objectPose the other. Changes to mass, kinematic state, rotation locks or centre of mass lead to
 * applyMassProps, which rebuilds the inertia and sets the activation state again.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/detail/body_impl.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"

namespace dl {

using phys::bt;
using phys::gl;

// ---------------------------------------------------------------- backend helpers

RigidBody::Impl& RigidBody::Impl::of(RigidBody& rb) {
  // Later calls return the existing backend, so the settings below are applied here only once;
  // after that the setters must pass on their own changes.
  if (rb.impl_) return *rb.impl_;
  auto* impl = new Impl;
  impl->compound = std::make_unique<btCompoundShape>(true, 0);
  // The null motion state means Bullet reports poses to nobody: they are read from and written to
  // the body's world transform directly. The inertia left out here is filled in by applyMassProps.
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, impl->compound.get());
  impl->body = std::make_unique<btRigidBody>(info);
  // No gyroscopic term: it would need the full inertia, which an axis lock takes away.
  impl->body->setFlags(impl->body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  impl->info = {phys::Kind::Body, &rb, nullptr};
  impl->body->setUserPointer(&impl->info);
  impl->com = rb.centerOfMass_;
  // Must be set before the apply calls: each of them calls of() again, and with impl_ still null
  // that would build backends without end.
  rb.impl_ = impl;
  applyMassProps(rb);
  applyDamping(rb);
  teleportToTransform(rb);
  return *impl;
}

// Turns an object pose into Bullet's frame, whose origin is the centre of mass. An unrotated
// object at (0, 1, 0) with com (0, -0.2, 0) gives a frame at (0, 0.8, 0).
btTransform RigidBody::Impl::frameFor(const Vec3& objectPos, const Quat& objectRot) const {
  return phys::pose(objectPos + objectRot * com, objectRot);
}

// The inverse of frameFor. It uses the com the backend currently holds, not rb.centerOfMass_, so
// the result stays right while the two differ.
void RigidBody::Impl::objectPose(Vec3& pos, Quat& rot) const {
  const btTransform& t = body->getWorldTransform();
  rot = glm::normalize(gl(t.getRotation()));
  pos = gl(t.getOrigin()) - rot * com;
}

void RigidBody::Impl::applyMassProps(RigidBody& rb) {
  Impl& impl = of(rb);
  btRigidBody& b = *impl.body;
  const float m = std::max(rb.mass_, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!rb.kinematic_) {
    if (impl.compound->getNumChildShapes() > 0)
      impl.compound->calculateLocalInertia(m, inertia);  // box inertia of the shapes' bounds
    else
      inertia.setValue(m / 6, m / 6, m / 6);  // a 1 m cube, for a body without colliders
  }
  // Zero mass gives a kinematic body zero inverse mass, so no impulse can move it. This call also
  // rewrites the whole inverse inertia, which is how a lock that was lifted gets its axis back.
  b.setMassProps(rb.kinematic_ ? 0.0f : m, inertia);
  // A rotation lock is an infinite inertia about that body axis: no impulse or torque, from
  // contacts, wheels or code, can turn the body about it. (Bullet's angular factor would lock
  // world axes; this one turns with the body.)
  btVector3 inv = b.getInvInertiaDiagLocal();
  for (int axis = 0; axis < 3; ++axis)
    if (rb.constraints_ & (1u << axis)) inv[axis] = 0;
  b.setInvInertiaDiagLocal(inv);
  // The world-space tensor is derived from the local diagonal; without this, impulses before
  // Bullet's next update would still use the old locks.
  b.updateInertiaTensor();
  // Read only now, because setMassProps itself sets or clears the static flag; flags fetched
  // earlier would write the old one back.
  int flags = b.getCollisionFlags();
  if (rb.kinematic_) {
    b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    impl.wakeKinematic();
  } else {
    b.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    bool wheeled = !impl.wheels.empty();  // wheel impulses do not wake a sleeping body
    // Forced, since the plain setter cannot leave DISABLE_DEACTIVATION, the state a kinematic body
    // was given.
    b.forceActivationState(wheeled ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.activate(true);
  }
}

namespace {
// Bullet damps by v *= (1 - d)^dt. Drag here means v *= (1 - drag * dt) per fixed step, so
// d = 1 - (1 - drag * dt)^(1 / dt), with drag * dt clamped to 0..1.
float bulletDamping(float perSecond) {
  const float h = Time::kFixedDeltaTime;
  // With h = 0.02 s, a drag of 0.05 keeps 0.999 per step, so d = 1 - 0.999^50, about 0.049. A drag
  // of 60 would give -0.2, which pow cannot take to a fractional power; clamped to 0 it gives d =
  // 1, a full stop.
  float keep = std::clamp(1.0f - perSecond * h, 0.0f, 1.0f);
  return 1.0f - std::pow(keep, 1.0f / h);
}
}  // namespace

void RigidBody::Impl::applyDamping(RigidBody& rb) {
  of(rb).body->setDamping(bulletDamping(rb.drag_), bulletDamping(rb.angularDrag_));
}

void RigidBody::Impl::applyGravityFlag(RigidBody& rb, const btVector3& worldGravity) {
  btRigidBody& b = *of(rb).body;
  if (rb.useGravity_) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(worldGravity);
  } else {
    // The flag keeps the world from assigning its gravity to this body, but does not remove what
    // was assigned before, hence the zero as well.
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
}

// Removes the spin and the accumulated torque about locked body axes. Zero inverse inertia stops
// new spin from torques and impulses, but not a spin that is already there or set directly. With Y
// locked on an unrotated body, w = (1, 2, 3) becomes (1, 0, 3).
void RigidBody::Impl::enforceRotationLocks(RigidBody& rb) {
  unsigned locks = rb.constraints_ & 7u;
  if (!locks || rb.kinematic_) return;
  btRigidBody& b = *of(rb).body;
  const btMatrix3x3& basis = b.getWorldTransform().getBasis();
  btVector3 w = b.getAngularVelocity();
  btVector3 torque = b.getTotalTorque();
  for (int axis = 0; axis < 3; ++axis) {
    if (!(locks & (1u << axis))) continue;
    btVector3 a = basis.getColumn(axis);
    w -= a * w.dot(a);
    b.applyTorque(-a * torque.dot(a));
  }
  b.setAngularVelocity(w);
}

void RigidBody::Impl::wakeKinematic() {
  body->forceActivationState(DISABLE_DEACTIVATION);
  // Starting at -1 grants one more step awake: the next restIfStill counts to 0 and returns, the
  // one after counts to 1 and puts the body to sleep.
  stillSteps = -1;
}

void RigidBody::Impl::restIfStill() {
  if (++stillSteps < 1 || body->getActivationState() == ISLAND_SLEEPING) return;
  // Still since its last step: Bullet would find no motion either.
  body->forceActivationState(ISLAND_SLEEPING);
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
}

// Puts the body where the transform is. A dynamic body keeps its velocity and is woken; a
// kinematic one is stopped. The interpolation state is set too, so nothing blends from the old
// place.
void RigidBody::Impl::teleportToTransform(RigidBody& rb) {
  Impl& impl = of(rb);
  btRigidBody& b = *impl.body;
  const Transform& t = rb.transform();
  btTransform frame = impl.frameFor(t.position(), t.rotation());
  b.setWorldTransform(frame);
  b.setInterpolationWorldTransform(frame);
  if (rb.kinematic_) {
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
  }
  b.setInterpolationLinearVelocity(b.getLinearVelocity());
  b.setInterpolationAngularVelocity(b.getAngularVelocity());
  b.updateInertiaTensor();
  if (!rb.kinematic_) b.activate(true);
  // Records which transform change the body now matches.
  impl.syncedChanges = t.changeCount();
}

void RigidBody::Impl::applyCenterOfMass(RigidBody& rb) {
  Impl& impl = of(rb);
  const Vec3 delta = rb.centerOfMass_ - impl.com;
  if (delta == Vec3(0)) return;
  btRigidBody& b = *impl.body;
  Vec3 pos;
  Quat rot;
  // Taken before impl.com changes: the object must stay where it is while the centre of mass moves
  // inside it.
  impl.objectPose(pos, rot);
  const btVector3 oldOrigin = b.getCenterOfMassPosition();
  impl.com = rb.centerOfMass_;
  btTransform frame = impl.frameFor(pos, rot);
  // The new centre of mass moves with the velocity its material point had.
  btVector3 v = b.getVelocityInLocalPoint(frame.getOrigin() - oldOrigin);
  b.setWorldTransform(frame);
  b.setInterpolationWorldTransform(frame);
  b.setLinearVelocity(v);
  // Children are placed in the centre-of-mass frame: shift them the other way.
  btTransform shift(btQuaternion::getIdentity(), -bt(delta));
  btCompoundShape& compound = *impl.compound;
  // In the same example a child at (0, 1, 0) goes to (0, 1.5, 0). Passing false puts off the
  // bounds, which are recomputed once after the loop.
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    compound.updateChildTransform(i, shift * compound.getChildTransform(i), false);
  compound.recalculateLocalAabb();
  // Also wakes a dynamic body, and zeroes the velocity of a kinematic one, including the one just
  // set.
  applyMassProps(rb);
}

// ---------------------------------------------------------------- the component

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  // Bullet's world keeps raw pointers to its bodies, so the body has to leave it before being
  // deleted.
  if (impl_ && impl_->world) impl_->world->impl().removeBody(*this);
  delete impl_;
}

void RigidBody::setMass(float kg) {
  // The floor keeps a dynamic body dynamic, as Bullet takes zero mass to mean immovable.
  mass_ = std::max(kg, 1e-4f);
  if (impl_) Impl::applyMassProps(*this);
}

// Unchanged drag is not handed to Bullet again: the bike sets its drag every step, and working
// out Bullet's damping from it takes a pow.
void RigidBody::setDrag(float perSecond) {
  const float drag = std::max(0.0f, perSecond);
  if (drag == drag_) return;
  drag_ = drag;
  if (impl_) Impl::applyDamping(*this);
}

void RigidBody::setAngularDrag(float perSecond) {
  const float drag = std::max(0.0f, perSecond);
  if (drag == angularDrag_) return;
  angularDrag_ = drag;
  if (impl_) Impl::applyDamping(*this);
}

void RigidBody::setUseGravity(bool on) {
  useGravity_ = on;
  if (!impl_) return;
  // A body outside a world has no world gravity to read and gets this default.
  btVector3 g = impl_->world ? impl_->world->impl().world.getGravity() : btVector3(0, -9.81f, 0);
  Impl::applyGravityFlag(*this, g);
  impl_->body->activate(true);
}

void RigidBody::setKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  if (!impl_) return;
  if (impl_->world) {
    impl_->world->impl().refreshBody(*this);
  } else {
    Impl::applyMassProps(*this);
  }
}

void RigidBody::setConstraints(unsigned flags) {
  if (constraints_ == flags) return;
  constraints_ = flags;
  if (!impl_) return;
  // Both calls are needed: the first stops new spin about the locked axes, the second removes the
  // spin the body already has.
  Impl::applyMassProps(*this);
  Impl::enforceRotationLocks(*this);
}

void RigidBody::setCenterOfMass(const Vec3& local) {
  if (centerOfMass_ == local) return;
  centerOfMass_ = local;
  if (impl_) Impl::applyCenterOfMass(*this);
}

Vec3 RigidBody::velocity() const {
  return impl_ ? gl(impl_->body->getLinearVelocity()) : Vec3(0);
}

void RigidBody::setVelocity(const Vec3& v) {
  if (kinematic_) return;
  btRigidBody& b = *Impl::of(*this).body;
  b.setLinearVelocity(bt(v));
  b.activate(true);
}

Vec3 RigidBody::angularVelocity() const {
  return impl_ ? gl(impl_->body->getAngularVelocity()) : Vec3(0);
}

void RigidBody::setAngularVelocity(const Vec3& w) {
  if (kinematic_) return;
  btRigidBody& b = *Impl::of(*this).body;
  b.setAngularVelocity(bt(w));
  b.activate(true);
  Impl::enforceRotationLocks(*this);
}

Vec3 RigidBody::position() const {
  // In a world the simulated pose counts, which may differ from the transform's; outside one, the
  // transform is the only reference.
  if (!impl_ || !impl_->world) return transform().position();
  Vec3 p;
  Quat q;
  impl_->objectPose(p, q);
  return p;
}

Quat RigidBody::rotation() const {
  if (!impl_ || !impl_->world) return transform().rotation();
  Vec3 p;
  Quat q;
  impl_->objectPose(p, q);
  return q;
}

// Forces add up until the next step, impulses change the velocity at once. For a value of 10 on 2
// kg with h = 0.02 s, Force adds 0.1 m/s, Acceleration 0.2, Impulse 5 and VelocityChange 10,
// before damping.
void RigidBody::addForce(const Vec3& force, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody& b = *Impl::of(*this).body;
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(bt(force));
      break;
    case ForceMode::Acceleration:
      b.applyCentralForce(bt(force * mass_));
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(bt(force));
      break;
    case ForceMode::VelocityChange:
      b.applyCentralImpulse(bt(force * mass_));
      break;
  }
  b.activate(true);
}

void RigidBody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
  addForce(rotation() * localForce, mode);
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody& b = *Impl::of(*this).body;
  // Bullet wants the lever arm from the centre of mass, not from the object's origin.
  btVector3 rel = bt(worldPoint) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b.applyForce(bt(force), rel);
      break;
    case ForceMode::Acceleration:
      b.applyForce(bt(force * mass_), rel);
      break;
    case ForceMode::Impulse:
      b.applyImpulse(bt(force), rel);
      break;
    case ForceMode::VelocityChange:
      b.applyImpulse(bt(force * mass_), rel);
      break;
  }
  b.activate(true);
  // An off-centre force leaves its full torque in the accumulator, including any part about a
  // locked axis, which is taken out here.
  Impl::enforceRotationLocks(*this);
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody& b = *Impl::of(*this).body;
  btVector3 t = bt(torque);
  const btMatrix3x3& basis = b.getWorldTransform().getBasis();
  // Strips the locked axes up front, because the two modes that write the angular velocity
  // directly bypass the inertia that enforces the locks.
  for (int axis = 0; axis < 3; ++axis) {
    if (!(constraints_ & (1u << axis))) continue;
    btVector3 a = basis.getColumn(axis);
    t -= a * t.dot(a);
  }
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(t);
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(t);
      break;
    // Angular acceleration and velocity change ignore the inertia.
    case ForceMode::Acceleration:
      // Applied at once as one fixed step's worth: 50 rad/s² adds 1 rad/s per call at h = 0.02 s,
      // so a steady acceleration needs one call per step.
      b.setAngularVelocity(b.getAngularVelocity() + t * Time::kFixedDeltaTime);
      break;
    case ForceMode::VelocityChange:
      b.setAngularVelocity(b.getAngularVelocity() + t);
      break;
  }
  b.activate(true);
}

void RigidBody::moveRotation(const Quat& rotation) {
  Impl& b = Impl::of(*this);
  b.moveRotation = glm::normalize(rotation);
  // The change count tells whether the transform has been altered since the request. Position and
  // rotation requests share it, so the later call sets it for both.
  b.moveChanges = transform().changeCount();
}

void RigidBody::movePosition(const Vec3& position) {
  Impl& b = Impl::of(*this);
  b.movePosition = position;
  b.moveChanges = transform().changeCount();
}

Vec3 RigidBody::pointVelocity(const Vec3& worldPoint) const {
  if (!impl_) return Vec3(0);
  const btRigidBody& b = *impl_->body;
  // Linear velocity plus spin crossed with the arm from the centre of mass.
  return gl(b.getVelocityInLocalPoint(bt(worldPoint) - b.getCenterOfMassPosition()));
}

void RigidBody::awake() {
  system<PhysicsWorld>();
}

void RigidBody::onEnable() {
  system<PhysicsWorld>().impl().addBody(*this);
}

void RigidBody::onDisable() {
  // Only leaves the world; the backend stays allocated until the destructor, so the body can be
  // enabled again.
  if (impl_ && impl_->world) impl_->world->impl().removeBody(*this);
}

void RigidBody::onDestroy() {}

}  // namespace dl
