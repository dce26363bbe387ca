#include "engine/physics/physics_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/physics/detail/body_impl.h"
#include "engine/physics/detail/collider_impl.h"
#include "engine/physics/detail/ray_query.h"
#include "engine/physics/detail/world_impl.h"

namespace dl {

using phys::bt;
using phys::gl;

// Both sides must accept each other's collision group before the finer rules are looked at.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const auto* ia = phys::infoOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  const auto* ib = phys::infoOf(static_cast<const btCollisionObject*>(b->m_clientObject));
  if (!ia || !ib) return true;
  if (ia->body && ia->body == ib->body) return false;  // a body and the triggers it carries
  // A kinematic body and a static solid or another kinematic body: nothing would happen.
  bool kinA = ia->kind == phys::Kind::Body && ia->body->isKinematic();
  bool kinB = ib->kind == phys::Kind::Body && ib->body->isKinematic();
  if ((kinA && (kinB || ib->kind == phys::Kind::Static)) ||
      (kinB && ia->kind == phys::Kind::Static))
    return false;
  // One direction is enough because ignoreLayerCollision keeps the matrix symmetric. A body counts
  // here with its own object's layer, whereas ray queries test the layer of each collider in it.
  return (layerMasks[phys::layerOf(*ia)] >> phys::layerOf(*ib)) & 1u;
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  std::fill(std::begin(layerMasks), std::end(layerMasks), 0xffffffffu);
  // The filter points into this object's own array, so an Impl must stay at one address while the
  // world lives.
  filter.layerMasks = layerMasks;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Static objects only get new bounds when they move (we tell Bullet then).
  world.setForceUpdateAllAabbs(false);
}

// Members are destroyed in reverse order, so the world goes before the solver, broadphase,
// dispatcher and configuration it refers to.
PhysicsWorld::Impl::~Impl() = default;

// Bullet's broadphase moves objects that stopped moving into its tree of objects at rest one
// insertion at a time and then only nudges its balance: after a level load its 260 solids
// stood 24 levels deep, and every ray and every bounds test walked the long way down. It is
// built again
// from the top when it has grown or shrunk by an eighth (a load), not for the odd body
// that comes to rest or wakes.
void PhysicsWorld::Impl::rebalanceStatics() {
  btDbvt& rest = broadphase.m_sets[1];
  const int change = std::abs(rest.m_leaves - balancedLeaves);
  if (change == 0 || change < std::max(8, balancedLeaves / 8)) return;
  rest.optimizeTopDown();
  broadphase.m_fixedleft = 0;  // nothing left for Bullet's own passes to do
  balancedLeaves = rest.m_leaves;
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
  return gl(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(const Vec3& g) {
  impl_->world.setGravity(bt(g));
  // Bullet only updates awake bodies; wake and update them all.
  for (RigidBody* rb : impl_->bodies) {
    // A body with gravity switched off is given zero again, not the new value.
    RigidBody::Impl::applyGravityFlag(*rb, bt(g));
    if (!rb->isKinematic()) rb->impl()->body->activate(true);
  }
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  // Masking to 0..31 keeps the shifts and array indices in range. Ignoring layers 3 and 5 clears
  // bit 5 of mask 3 and bit 3 of mask 5.
  unsigned a = static_cast<unsigned>(layerA & 31), b = static_cast<unsigned>(layerB & 31);
  if (ignore) {
    impl_->layerMasks[a] &= ~(1u << b);
    impl_->layerMasks[b] &= ~(1u << a);
  } else {
    impl_->layerMasks[a] |= 1u << b;
    impl_->layerMasks[b] |= 1u << a;
  }
}

bool PhysicsWorld::layerCollides(int layerA, int layerB) const {
  return impl_->layerCollides(layerA, layerB);
}

unsigned PhysicsWorld::collisionMask(int layer) const {
  return impl_->layerMasks[layer & 31];
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, unsigned layerMask,
                                                bool hitTriggers) const {
  float len = glm::length(direction);
  // Written as negated comparisons so that NaN is refused too.
  if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
  const float reach = std::min(maxDistance, 1e5f);  // m; an endless ray still needs an end
  const btVector3 from = bt(origin);
  const btVector3 to = bt(origin + direction / len * reach);
  phys::RayResult r = phys::castRay(impl_->world, from, to, {layerMask, hitTriggers, nullptr});
  if (!r.hit) return std::nullopt;
  // The direction was normalized, so its length has no effect: a hit at fraction 0.2 of a 50 m ray
  // is 10 m away.
  return RaycastHit{gl(r.point), gl(r.normal), r.fraction * reach, r.collider};
}

void PhysicsWorld::physicsStep(float dt) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  Impl& w = *impl_;
  w.triggers.setSuppressed(false);
  w.syncBeforeStep();
  const auto wheelsStart = Clock::now();
  w.simulateWheels(dt);
  const auto wheelsEnd = Clock::now();
  // One Bullet step of exactly dt: no sub-steps, no interpolation.
  w.world.stepSimulation(dt, 0);
  w.rebalanceStatics();
  w.writeBackAfterStep();
  w.triggers.scan(w.dispatcher);
  w.triggers.dispatch();
  PhysicsStats& s = w.stats;
  ++s.steps;
  s.wheelSeconds += std::chrono::duration<double>(wheelsEnd - wheelsStart).count();
  s.stepSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  s.triggerEvents = w.triggers.eventCount();
}

void PhysicsWorld::sceneUnloading() {
  impl_->triggers.setSuppressed(true);
}

const std::vector<WheelCollider*>& PhysicsWorld::wheels() const {
  return impl_->wheels;
}

const PhysicsStats& PhysicsWorld::stats() const {
  return impl_->stats;
}

}  // namespace dl
