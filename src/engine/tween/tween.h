#pragma once
// The record of one tween as the manager stores it: what it writes (its channel), its timing,
// loops, easing and callbacks. Game code does not touch records; it holds a TweenHandle.
#include <cstdint>
#include <functional>
#include <variant>

#include "engine/core/object.h"
#include "engine/math/vec.h"
#include "engine/tween/easing.h"
#include "engine/tween/shake.h"

namespace dl {

enum class LoopType {
  Restart,  // every loop runs from start to end
  Yoyo,     // loops alternate start->end and end->start
};

// A value moving from `from` to `to`, written through `set`.
template <class T>
struct ValueChannel {
  std::function<void(T)> set;
  std::function<T()> getStart;  // read when the tween starts; empty for a fixed start
  T from{};
  T to{};
};

using TweenChannel = std::variant<ValueChannel<float>, ValueChannel<Vec2>, ValueChannel<Vec3>,
                                  ValueChannel<int>, ShakeChannel>;

// Reads the start value (or a shake's anchor) from its getter, if it has one.
void beginChannel(TweenChannel& channel);
// Writes the value at the eased fraction of the given loop.
void writeChannel(TweenChannel& channel, float eased, int64_t loop);
// Writes the exact end value, or the exact start value when a yoyo finishes on its way back.
void finishChannel(TweenChannel& channel, bool atStart);
// Whether the channel runs backwards on yoyo loops (a shake shakes afresh instead).
bool channelReverses(const TweenChannel& channel);

struct Tween {
  uint64_t id = 0;
  TweenChannel channel;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  const void* target = nullptr;
  ObjectId owner;  // none: no owner to check
  float duration = 0.0f;
  float delayLeft = 0.0f;
  double elapsed = 0.0;  // into the current loop; double keeps summed frame times precise
  int loops = 1;         // plays in total; -1 endless
  int64_t loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool realTime = false;
  bool started = false;
  bool dead = false;

  bool endless() const { return loops < 0; }
  // A finite yoyo with an even number of plays comes back to where it began.
  bool endsAtStart() const {
    return loopType == LoopType::Yoyo && !endless() && loops % 2 == 0 && channelReverses(channel);
  }
};

}  // namespace dl
