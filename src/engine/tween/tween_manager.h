#pragma once
// Runs every tween of the game. It is an engine system: the engine's frame calls its tween step
// (update()) once per frame, after timed sequences; each tween advances by game time or, if
// marked real-time, by real time. tweensOf(engine) creates it on first use.
//
// Rules the game can rely on:
// - A finite tween's last write is its exact end value (a yoyo with an even number of plays: its
//   exact start value), followed by onUpdate and then onComplete. A zero-length tween finishes
//   on its first update after its delay.
// - A start (or shake anchor) given as a getter is read when the tween starts, after its delay.
// - A tween whose owner object is gone is dropped without another call of any of its callbacks.
// - Callbacks may create and kill tweens, their own included. A tween created during update()
//   first moves on the next update. Records live until update() (or kill()) has returned, so
//   no callback ever runs on freed memory.
// - Running tweens cost no allocation per update.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/math/vec.h"
#include "engine/tween/shake.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_handle.h"

namespace dl {

class TweenManager : public EngineSystem {
 public:
  TweenManager() = default;
  explicit TweenManager(Engine&) {}
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Value tweens, eased OutQuad unless told otherwise. Each takes a fixed start or a getter.
  TweenHandle tweenFloat(std::function<void(float)> set, float from, float to, float duration);
  TweenHandle tweenFloat(std::function<void(float)> set, std::function<float()> from, float to,
                         float duration);
  TweenHandle tweenVec2(std::function<void(Vec2)> set, Vec2 from, Vec2 to, float duration);
  TweenHandle tweenVec2(std::function<void(Vec2)> set, std::function<Vec2()> from, Vec2 to,
                        float duration);
  TweenHandle tweenVec3(std::function<void(Vec3)> set, Vec3 from, Vec3 to, float duration);
  TweenHandle tweenVec3(std::function<void(Vec3)> set, std::function<Vec3()> from, Vec3 to,
                        float duration);
  // A colour's alpha: every value written is kept within 0..1, even by overshooting easings.
  TweenHandle tweenAlpha(std::function<void(float)> set, float from, float to, float duration);
  TweenHandle tweenAlpha(std::function<void(float)> set, std::function<float()> from, float to,
                         float duration);
  // A whole number, rounded to the nearest; the setter runs on every update (each refresh).
  TweenHandle tweenInt(std::function<void(int)> set, int from, int to, float duration);
  TweenHandle tweenInt(std::function<void(int)> set, std::function<int()> from, int to,
                       float duration);

  // Shakes an anchored position and ends exactly on the anchor. Linear unless told otherwise;
  // every loop is a fresh shake, whatever the loop type.
  TweenHandle shake(std::function<void(Vec2)> set, Vec2 anchor, float duration,
                    const ShakeSettings& settings = {});
  TweenHandle shake(std::function<void(Vec2)> set, std::function<Vec2()> anchor, float duration,
                    const ShakeSettings& settings = {});
  // The random source of the shakes created from now on; the same seed gives the same shakes.
  void seedShakes(uint64_t seed) { shakeSeeds_ = ShakeRandom(seed); }

  // Advances every tween. A call from inside a tween callback is ignored.
  void update(float gameDt, float realDt);
  void tween(float gameDt, float realDt) override { update(gameDt, realDt); }

  // Stops every tween of the target (none for a null target) and returns how many. With
  // complete, each first writes its end value and runs onComplete (unless its owner is gone).
  int kill(const void* target, bool complete = false);
  void killAll();
  bool isTweening(const void* target) const;
  // Tweens not yet finished or killed, waiting ones included.
  int activeCount() const;

 private:
  friend class TweenHandle;
  using Record = std::unique_ptr<Tween>;

  // Marks the manager busy while callbacks may run: records are then only marked dead and new
  // ones wait in pending_, so nothing a callback holds moves or is freed.
  class BusyScope {
   public:
    explicit BusyScope(TweenManager& m) : m_(m) { ++m_.busy_; }
    ~BusyScope() { --m_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    TweenManager& m_;
  };

  template <class T>
  TweenHandle addValue(std::function<void(T)> set, std::function<T()> getStart, T from, T to,
                       float duration);
  TweenHandle add(TweenChannel channel, float duration, Ease ease);
  Tween* find(uint64_t id) const;
  void killTween(uint64_t id, bool complete);
  void stop(Tween& t, bool complete);
  void advance(Tween& t, float dt);
  void finish(Tween& t);
  void markDead(Tween& t);
  void compactIfIdle();

  std::vector<Record> tweens_;   // sorted by id
  std::vector<Record> pending_;  // created while busy; joins tweens_ afterwards
  uint64_t nextId_ = 1;
  int busy_ = 0;
  int dead_ = 0;  // records marked dead, not yet removed
  ShakeRandom shakeSeeds_{0x5EED5EEDull};
};

}  // namespace dl
