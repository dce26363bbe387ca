#pragma once
// Private to the physics module: which trigger volumes overlap which bodies, and the enter and
// leave callbacks that follow from it.
//
// After each step the world's contact manifolds are scanned; a (trigger, other) pair is inside
// while its manifold holds a touching point. The other side is a body (all its colliders count
// as one) or, for a trigger carried by a body, a static collider. New pairs queue an enter,
// vanished ones a leave; the queue is delivered after the scan, never inside Bullet. When several
// colliders of a body enter at once, the first of the body's colliders is the one reported.
// Removing a
// collider or body delivers the leaves of its pairs at once, while both colliders still exist.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class btDispatcher;

namespace dl {

class Collider;
class GameObject;
class RigidBody;

class TriggerTracker {
 public:
  void scan(btDispatcher& dispatcher);
  void dispatch();
  void colliderRemoved(const Collider& c);
  void bodyRemoved(const RigidBody& b);
  // While a scene unloads no leaves are delivered (everything is going anyway).
  void setSuppressed(bool on) { suppressed_ = on; }
  size_t pairCount() const { return pairs_.size(); }
  uint64_t eventCount() const { return events_; }

 private:
  struct Pair {
    Collider* trigger;
    const void* otherKey;   // the body, or the static collider
    Collider* other;        // the collider that touched
    GameObject* otherSide;  // object whose components hear about it (the body's object)
    uint32_t stamp;
    int otherIndex;  // the body's child index of `other`: the lowest touching one is reported
    int enterEvent;  // queue index of the enter this scan queued, or -1
  };
  struct Event {
    Collider* trigger;
    Collider* other;
    GameObject* otherSide;
    bool enter;
  };
  // A (trigger, other side) pair as a hash key: every contact of a scan finds its pair in
  // constant time, however many triggers touch at once.
  struct PairKey {
    const Collider* trigger;
    const void* other;
    bool operator==(const PairKey&) const = default;
  };
  struct PairKeyHash {
    size_t operator()(const PairKey& k) const;
  };
  void leave(size_t pairIndex);
  void deliver(const Event& e);

  std::vector<Pair> pairs_;  // in the order they entered (the order leaves are delivered in)
  std::unordered_map<PairKey, size_t, PairKeyHash> index_;  // pair -> its place in pairs_
  std::vector<Event> queue_;
  uint32_t stamp_ = 0;
  uint64_t events_ = 0;
  bool dispatching_ = false;
  bool suppressed_ = false;
};

}  // namespace dl
