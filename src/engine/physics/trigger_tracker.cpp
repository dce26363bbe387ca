/*
 * Turns Bullet's contact manifolds into enter and exit callbacks for trigger colliders. Each scan
 * stamps the pairs that touch now, queues an enter for new ones and retires those left with an old
 * stamp; nothing is called until dispatch drains the queue. Pairs sit in a dense array with a hash
 * index from key to position, and the two must change together. Removing a collider or body ends
 * its pairs through the same leave path, outside any scan.
 */
#include "engine/physics/detail/trigger_tracker.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/body_impl.h"
#include "engine/physics/detail/bullet_types.h"

namespace dl {
namespace {

// The collider of `info`'s side that a manifold point touched.
Collider* touchedCollider(const phys::ObjectInfo& info, int childIndex) {
  if (info.kind != phys::Kind::Body) return info.collider;
  const auto& children = info.body->impl()->children;
  if (children.empty()) return nullptr;
  // An index outside the list falls back to the first child: with three children, 2 gives the
  // third, while -1 or 3 gives the first.
  if (childIndex >= 0 && childIndex < static_cast<int>(children.size()))
    return children[static_cast<size_t>(childIndex)];
  return children.front();
}

// A manifold point at or inside the surface (Bullet also keeps points a margin apart).
int touchingPoint(const btPersistentManifold& m) {
  for (int i = 0; i < m.getNumContacts(); ++i)
    if (m.getContactPoint(i).getDistance() <= 0.0f) return i;
  return -1;
}

}  // namespace

size_t TriggerTracker::PairKeyHash::operator()(const PairKey& k) const {
  const auto a = reinterpret_cast<uintptr_t>(k.trigger);
  const auto b = reinterpret_cast<uintptr_t>(k.other);
  return std::hash<uintptr_t>{}(a ^ (b * 0x9E3779B97F4A7C15ull + 0x7F4A7C15ull + (a << 6)));
}

void TriggerTracker::scan(btDispatcher& dispatcher) {
  ++stamp_;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const auto* a = phys::infoOf(m->getBody0());
    const auto* b = phys::infoOf(m->getBody1());
    if (!a || !b) continue;
    bool aTrigger = a->kind == phys::Kind::Trigger;
    if (!aTrigger && b->kind != phys::Kind::Trigger) continue;
    int point = touchingPoint(*m);
    if (point < 0) continue;
    const btManifoldPoint& p = m->getContactPoint(point);
    const phys::ObjectInfo& t = aTrigger ? *a : *b;
    const phys::ObjectInfo& x = aTrigger ? *b : *a;
    // Two triggers touching each other make no pair.
    if (x.kind == phys::Kind::Trigger) continue;
    const int index = aTrigger ? p.m_index1 : p.m_index0;
    Collider* other = touchedCollider(x, index);
    if (!other) continue;
    // Keying by body makes a compound shape count once per trigger, however many of its colliders
    // touch.
    const void* key = x.kind == phys::Kind::Body ? static_cast<const void*>(x.body)
                                                 : static_cast<const void*>(x.collider);
    auto found = index_.find(PairKey{t.collider, key});
    if (found != index_.end()) {
      Pair* pair = &pairs_[found->second];
      pair->stamp = stamp_;
      // Only a pair opened in this scan still has an enter event to amend. If child 2 is met first
      // and child 0 later, the queued enter ends up naming child 0, so manifold order does not
      // decide the result.
      if (pair->enterEvent >= 0 && index >= 0 && index < pair->otherIndex) {
        pair->other = other;  // a lower collider of the body entered in the same step
        pair->otherIndex = index;
        queue_[static_cast<size_t>(pair->enterEvent)].other = other;
      }
      continue;
    }
    GameObject* side = x.kind == phys::Kind::Body ? &x.body->gameObject() : &other->gameObject();
    index_.emplace(PairKey{t.collider, key}, pairs_.size());
    // A negative index is stored as 0, matching the first-child fallback, so no later contact can
    // replace it.
    pairs_.push_back({t.collider, key, other, side, stamp_, index < 0 ? 0 : index,
                      static_cast<int>(queue_.size())});
    queue_.push_back({t.collider, other, side, true});
  }
  // Runs backwards because leave fills the gap with the last pair, which has then already been
  // handled.
  for (size_t i = pairs_.size(); i-- > 0;) {
    pairs_[i].enterEvent = -1;
    if (pairs_[i].stamp != stamp_) leave(i);
  }
}

void TriggerTracker::leave(size_t i) {
  const Pair& p = pairs_[i];
  if (!suppressed_) queue_.push_back({p.trigger, p.other, p.otherSide, false});
  // Must come before the overwrite below, since p refers to the slot being reused.
  index_.erase(PairKey{p.trigger, p.otherKey});
  if (i + 1 != pairs_.size()) {
    pairs_[i] = pairs_.back();
    index_[PairKey{pairs_[i].trigger, pairs_[i].otherKey}] = i;
  }
  pairs_.pop_back();
}

void TriggerTracker::colliderRemoved(const Collider& c) {
  bool any = false;
  for (size_t i = pairs_.size(); i-- > 0;) {
    if (pairs_[i].trigger == &c || pairs_[i].other == &c) {
      leave(i);
      any = true;
    }
  }
  // During a dispatch the running loop delivers the new exits itself.
  if (any && !dispatching_) dispatch();
}

void TriggerTracker::bodyRemoved(const RigidBody& b) {
  bool any = false;
  for (size_t i = pairs_.size(); i-- > 0;) {
    if (pairs_[i].otherKey == &b) {
      leave(i);
      any = true;
    }
  }
  if (any && !dispatching_) dispatch();
}

void TriggerTracker::dispatch() {
  if (dispatching_) return;
  dispatching_ = true;
  // Index loop: a callback may disable a collider, which appends its leaves here.
  for (size_t i = 0; i < queue_.size(); ++i) {
    // Copied because a callback can grow the queue and move its storage.
    Event e = queue_[i];
    deliver(e);
  }
  queue_.clear();
  dispatching_ = false;
}

void TriggerTracker::deliver(const Event& e) {
  ++events_;
  auto callAll = [&](GameObject& target, Collider& other) {
    if (target.isDestroyed()) return;  // its components are being torn down
    // Callbacks run over a snapshot, so changing the component list does not disturb the loop.
    std::vector<Component*> list;
    list.reserve(target.components().size());
    for (const auto& c : target.components())
      list.push_back(c.get());
    for (Component* c : list) {
      if (!c->isActiveAndEnabled()) continue;
      if (e.enter)
        ComponentCalls::triggerEnter(*c, other);
      else
        ComponentCalls::triggerExit(*c, other);
    }
  };
  callAll(e.trigger->gameObject(), *e.other);
  // When both sides are one object, it is told only once.
  if (e.otherSide != &e.trigger->gameObject()) callAll(*e.otherSide, *e.trigger);
}

}  // namespace dl
