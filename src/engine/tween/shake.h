#pragma once
// Shaking an anchored 2D position: the offset runs through a chain of random points around the
// anchor and comes back to it exactly at the end. Each point's direction turns roughly half a
// circle from the previous one (so the motion reads as a shake, not a drift), strayed by up to
// `randomness` degrees; with fading the points shrink linearly towards the end.
//
// The path is a pure function of its seed, loop number and progress, so a shake replays exactly
// and can be sampled at any progress in any order.
#include <cstdint>
#include <functional>

#include "engine/math/vec.h"

namespace dl {

struct ShakeSettings {
  Vec2 strength{10.0f, 10.0f};  // largest offset on each axis
  float vibrato = 10.0f;        // shakes per second
  float randomness = 90.0f;     // degrees, 0..180, a shake may stray from straight back
  bool fadeOut = true;          // shrink the shakes linearly to nothing at the end
};

// A small deterministic random stream (splitmix64).
class ShakeRandom {
 public:
  explicit ShakeRandom(uint64_t seed = 0) : state_(seed) {}
  uint64_t next();
  float unit();  // uniform in [0, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

 private:
  uint64_t state_;
};

class ShakePath {
 public:
  ShakePath() = default;
  ShakePath(const ShakeSettings& settings, float duration, uint64_t seed);

  // Offset from the anchor at progress t (clamped to 0..1) of the given loop; every loop is a
  // fresh shake. Zero at both ends.
  Vec2 offsetAt(float t, int64_t loop);

  int points() const { return points_; }

 private:
  void restart(int64_t loop);
  void step();
  Vec2 nextPoint(int index);

  ShakeSettings settings_;
  int points_ = 1;  // random points between leaving and returning to the anchor
  uint64_t seed_ = 0;
  // Where the walk along the path is: segment_ runs from from_ to to_.
  ShakeRandom random_;
  int64_t loop_ = -1;
  int segment_ = 0;
  float angle_ = 0.0f;
  Vec2 from_{0.0f};
  Vec2 to_{0.0f};
};

// The tween channel of a shake: writes anchor + offset through the setter.
struct ShakeChannel {
  std::function<void(Vec2)> set;
  std::function<Vec2()> getAnchor;  // read when the shake starts; empty for a fixed anchor
  Vec2 anchor{0.0f};
  ShakePath path;
};

}  // namespace dl
