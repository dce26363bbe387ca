#pragma once
// A tween as game code holds it: the manager and the tween's id, nothing more. Every option
// looks the tween up by id, so a handle can never dangle: once the tween has finished or been
// killed, its options do nothing and isActive() reads false. A handle must not outlive its
// manager (the engine's manager lives as long as the engine).
//
//   tweens.tweenFloat([&](float v) { fov = v; }, 60.0f, 75.0f, 0.4f)
//       .delay(0.1f).ease(Ease::OutCubic).target(&camera);
#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"

namespace dl {

class TweenManager;

class TweenHandle {
 public:
  TweenHandle() = default;

  // Wait this long (s) before starting; ignored once the tween has started.
  TweenHandle delay(float seconds) const;
  TweenHandle ease(Ease ease) const;
  // Plays in total (-1: endless), and how each play after the first runs.
  TweenHandle loops(int count, LoopType type = LoopType::Restart) const;
  // Advance by real time, unaffected by the game's time scale.
  TweenHandle realTime(bool on = true) const;
  // Runs after every write of the value, including the last.
  TweenHandle onUpdate(std::function<void()> callback) const;
  // Runs once after the last write, when the tween finishes or is killed with completion.
  TweenHandle onComplete(std::function<void()> callback) const;
  // The key kill() and isTweening() look for.
  TweenHandle target(const void* key) const;
  // The object the setter writes to: once it is destroyed, the tween is dropped unwritten.
  TweenHandle owner(ObjectId id) const;
  TweenHandle owner(const Object& object) const { return owner(object.id()); }

  bool isActive() const;
  // Stops this tween; with complete, it first jumps to its end and runs onComplete.
  void kill(bool complete = false) const;
  uint64_t id() const { return id_; }

 private:
  friend class TweenManager;
  TweenHandle(TweenManager* manager, uint64_t id) : manager_(manager), id_(id) {}
  Tween* find() const;

  TweenManager* manager_ = nullptr;
  uint64_t id_ = 0;
};

}  // namespace dl
