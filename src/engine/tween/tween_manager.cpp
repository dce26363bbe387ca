/*
 * Stores tween records, steps them on each update and runs their setters and callbacks. A new
 * record goes to tweens_, or to pending_ while the manager is busy; update() walks tweens_ and
 * calls advance(), which waits out the delay, reads the start value, counts loops and writes the
 * eased value, ending in finish() after the last play. Since callbacks may create or kill tweens,
 * records are only flagged dead while busy_ is above zero, and compactIfIdle() later frees them
 * and takes in the pending ones. Both lists stay sorted by id, which find() relies on.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"

namespace dl {
namespace {

// Frame times sum with rounding error (fifty steps of 0.02f fall short of 1 s by about 2e-8),
// so a loop counts as played this close to its end.
constexpr double kTimeSlack = 1e-6;

bool ownerAlive(const Tween& t) {
  return t.owner.generation == 0 || resolveObject(t.owner) != nullptr;
}

// Needed because an easing may leave 0..1: OutBack overshoots to about 1.1, which would reach the
// setter as an alpha above 1.
std::function<void(float)> clampedToUnit(std::function<void(float)> set) {
  return [set = std::move(set)](float alpha) { set(Mathf::Clamp01(alpha)); };
}

}  // namespace

// ---- creation ----

TweenHandle TweenManager::add(TweenChannel channel, float duration, Ease ease) {
  compactIfIdle();  // a callback that threw may have left waiting tweens; keep ids in order
  auto t = std::make_unique<Tween>();
  t->id = nextId_++;
  t->channel = std::move(channel);
  t->duration = std::max(0.0f, duration);
  t->ease = ease;
  const uint64_t id = t->id;
  (busy_ > 0 ? pending_ : tweens_).push_back(std::move(t));
  return TweenHandle(this, id);
}

template <class T>
TweenHandle TweenManager::addValue(std::function<void(T)> set, std::function<T()> getStart, T from,
                                   T to, float duration) {
  ValueChannel<T> channel{std::move(set), std::move(getStart), from, to};
  return add(TweenChannel(std::move(channel)), duration, Ease::OutQuad);
}

TweenHandle TweenManager::tweenFloat(std::function<void(float)> set, float from, float to,
                                     float duration) {
  return addValue<float>(std::move(set), {}, from, to, duration);
}
// The 0 passed as the start is a placeholder: beginChannel() replaces it with the getter's value
// when the tween starts, after its delay.
TweenHandle TweenManager::tweenFloat(std::function<void(float)> set, std::function<float()> from,
                                     float to, float duration) {
  return addValue<float>(std::move(set), std::move(from), 0.0f, to, duration);
}
TweenHandle TweenManager::tweenVec2(std::function<void(Vec2)> set, Vec2 from, Vec2 to,
                                    float duration) {
  return addValue<Vec2>(std::move(set), {}, from, to, duration);
}
TweenHandle TweenManager::tweenVec2(std::function<void(Vec2)> set, std::function<Vec2()> from,
                                    Vec2 to, float duration) {
  return addValue<Vec2>(std::move(set), std::move(from), Vec2(0.0f), to, duration);
}
TweenHandle TweenManager::tweenVec3(std::function<void(Vec3)> set, Vec3 from, Vec3 to,
                                    float duration) {
  return addValue<Vec3>(std::move(set), {}, from, to, duration);
}
TweenHandle TweenManager::tweenVec3(std::function<void(Vec3)> set, std::function<Vec3()> from,
                                    Vec3 to, float duration) {
  return addValue<Vec3>(std::move(set), std::move(from), Vec3(0.0f), to, duration);
}
TweenHandle TweenManager::tweenAlpha(std::function<void(float)> set, float from, float to,
                                     float duration) {
  return addValue<float>(clampedToUnit(std::move(set)), {}, Mathf::Clamp01(from),
                         Mathf::Clamp01(to), duration);
}
TweenHandle TweenManager::tweenAlpha(std::function<void(float)> set, std::function<float()> from,
                                     float to, float duration) {
  return addValue<float>(clampedToUnit(std::move(set)), std::move(from), 0.0f, Mathf::Clamp01(to),
                         duration);
}
TweenHandle TweenManager::tweenInt(std::function<void(int)> set, int from, int to, float duration) {
  return addValue<int>(std::move(set), {}, from, to, duration);
}
TweenHandle TweenManager::tweenInt(std::function<void(int)> set, std::function<int()> from, int to,
                                   float duration) {
  return addValue<int>(std::move(set), std::move(from), 0, to, duration);
}

TweenHandle TweenManager::shake(std::function<void(Vec2)> set, Vec2 anchor, float duration,
                                const ShakeSettings& settings) {
  // Each shake draws its own seed from the manager's stream, so two shakes with equal settings do
  // not share a seed. The duration sets the number of points: 10 shakes per second over 0.5 s give
  // 5.
  ShakeChannel channel{
      std::move(set), {}, anchor, ShakePath(settings, duration, shakeSeeds_.next())};
  return add(TweenChannel(std::move(channel)), duration, Ease::Linear);
}
TweenHandle TweenManager::shake(std::function<void(Vec2)> set, std::function<Vec2()> anchor,
                                float duration, const ShakeSettings& settings) {
  ShakeChannel channel{std::move(set), std::move(anchor), Vec2(0.0f),
                       ShakePath(settings, duration, shakeSeeds_.next())};
  return add(TweenChannel(std::move(channel)), duration, Ease::Linear);
}

// ---- stepping ----

void TweenManager::update(float gameDt, float realDt) {
  // A callback that calls update() would otherwise step tweens a second time within the same
  // frame.
  if (busy_ > 0) return;
  gameDt = std::max(0.0f, gameDt);
  realDt = std::max(0.0f, realDt);
  compactIfIdle();
  {
    BusyScope busy(*this);
    // tweens_ neither grows nor shrinks while busy, and records never move.
    for (const Record& t : tweens_) {
      // A callback earlier in this pass may have killed a later tween, which stays in the list
      // flagged dead.
      if (!t->dead) advance(*t, t->realTime ? realDt : gameDt);
    }
  }
  compactIfIdle();
}

void TweenManager::advance(Tween& t, float dt) {
  if (!ownerAlive(t)) {
    markDead(t);
    return;
  }
  if (!t.started) {
    if (t.delayLeft > 0.0f) {
      // With 0.1 s left and a 0.25 s frame, delayLeft becomes -0.15 and the tween starts with 0.15
      // s already played.
      t.delayLeft -= dt;
      if (t.delayLeft > 0.0f) return;
      dt = -t.delayLeft;  // the part of this frame after the delay ran out
      t.delayLeft = 0.0f;
    }
    t.started = true;
    beginChannel(t.channel);
    // The getter is caller code and may have killed this tween.
    if (t.dead) return;
  }

  if (t.duration <= 0.0f) {
    if (!t.endless()) {
      finish(t);
      return;
    }
    finishChannel(t.channel, false);  // an endless zero-length tween rests on its end
  } else {
    const double duration = t.duration;
    double elapsed = t.elapsed + dt;
    if (elapsed >= duration - kTimeSlack) {
      // One long frame can cover several plays: with a duration of 0.5, 0.4 elapsed and a frame of
      // 0.8, the sum 1.2 counts 2 plays and leaves 0.2 in the next.
      const double played = std::floor((elapsed + kTimeSlack) / duration);
      if (!t.endless() && static_cast<double>(t.loopsDone) + played >= t.loops) {
        finish(t);
        return;
      }
      t.loopsDone += static_cast<int64_t>(played);
      // The slack can count a play slightly early, which makes the remainder a tiny negative
      // number; it is held at 0.
      elapsed = std::max(0.0, elapsed - played * duration);
    }
    t.elapsed = elapsed;
    float progress = static_cast<float>(elapsed / duration);
    // Odd loops run back by mirroring progress before easing, so 0.25 becomes 0.75 and the return
    // retraces the same curve backwards.
    if (t.loopType == LoopType::Yoyo && (t.loopsDone & 1) && channelReverses(t.channel)) {
      progress = 1.0f - progress;
    }
    writeChannel(t.channel, applyEase(t.ease, progress), t.loopsDone);
  }

  if (t.dead || !t.onUpdate) return;
  // Called from a local so the callback may replace its own slot without freeing itself.
  std::function<void()> onUpdate = std::move(t.onUpdate);
  onUpdate();
  // Put back unless the callback set a new one or the tween died meanwhile.
  if (!t.dead && !t.onUpdate) t.onUpdate = std::move(onUpdate);
}

void TweenManager::finish(Tween& t) {
  // Dead first: callbacks then see the tween as finished and cannot finish it twice. Its
  // functions stay alive (in the record) until the manager is idle again.
  markDead(t);
  finishChannel(t.channel, t.endsAtStart());
  // Called in place, unlike in advance(): a dead record cannot be found by its handle, so the
  // callback cannot replace the function that is running.
  if (t.onUpdate) t.onUpdate();
  if (t.onComplete) t.onComplete();
}

void TweenManager::markDead(Tween& t) {
  t.dead = true;
  ++dead_;
}

void TweenManager::compactIfIdle() {
  if (busy_ > 0) return;
  if (dead_ > 0) {
    std::erase_if(tweens_, [](const Record& t) { return t->dead; });
    std::erase_if(pending_, [](const Record& t) { return t->dead; });
    dead_ = 0;
  }
  // Pending ids are all newer than the running ones, so appending keeps tweens_ sorted.
  for (Record& t : pending_)
    tweens_.push_back(std::move(t));
  pending_.clear();
}

// ---- stopping and queries ----

void TweenManager::stop(Tween& t, bool complete) {
  // A lost owner turns completion into a plain stop: nothing is written and onComplete does not
  // run.
  if (!complete || !ownerAlive(t)) {
    markDead(t);
    return;
  }
  if (!t.started) {
    t.started = true;
    // A tween still in its delay has not read its start yet, and finish() may need it: an even
    // yoyo ends on from, a shake on its anchor.
    beginChannel(t.channel);
    if (t.dead) return;
  }
  finish(t);
}

int TweenManager::kill(const void* target, bool complete) {
  if (target == nullptr) return 0;
  int stopped = 0;
  {
    BusyScope busy(*this);
    // Only tweens that exist now; ones a callback creates during the kill keep running.
    const size_t running = tweens_.size();
    const size_t waiting = pending_.size();
    auto visit = [&](Tween& t) {
      if (t.dead || t.target != target) return;
      ++stopped;
      stop(t, complete);
    };
    for (size_t i = 0; i < running; ++i)
      visit(*tweens_[i]);
    // Indexed, because a callback may append to pending_ and move its storage; the records
    // themselves stay put on the heap.
    for (size_t i = 0; i < waiting; ++i)
      visit(*pending_[i]);
  }
  compactIfIdle();
  return stopped;
}

void TweenManager::killTween(uint64_t id, bool complete) {
  {
    BusyScope busy(*this);
    if (Tween* t = find(id)) stop(*t, complete);
  }
  compactIfIdle();
}

// Runs no setter or callback. During an update the tweens are flagged here and freed when the pass
// ends.
void TweenManager::killAll() {
  for (const Record& t : tweens_) {
    if (!t->dead) markDead(*t);
  }
  for (const Record& t : pending_) {
    if (!t->dead) markDead(*t);
  }
  compactIfIdle();
}

bool TweenManager::isTweening(const void* target) const {
  if (target == nullptr) return false;
  auto matches = [target](const Record& t) { return !t->dead && t->target == target; };
  return std::any_of(tweens_.begin(), tweens_.end(), matches) ||
         std::any_of(pending_.begin(), pending_.end(), matches);
}

int TweenManager::activeCount() const {
  return static_cast<int>(tweens_.size() + pending_.size()) - dead_;
}

Tween* TweenManager::find(uint64_t id) const {
  for (const std::vector<Record>* list : {&tweens_, &pending_}) {
    auto it = std::lower_bound(list->begin(), list->end(), id,
                               [](const Record& t, uint64_t key) { return t->id < key; });
    // A dead record counts as not found, which is what makes handle options stop working before
    // the record is freed.
    if (it != list->end() && (*it)->id == id) return (*it)->dead ? nullptr : it->get();
  }
  return nullptr;
}

// The engine's accessor lives here, with the system it makes, so the core never includes tween.
TweenManager& Engine::tweens() {
  return system<TweenManager>();
}

}  // namespace dl
