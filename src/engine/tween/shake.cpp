#include "engine/tween/shake.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace dl {

uint64_t ShakeRandom::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float ShakeRandom::unit() {
  // The top 24 bits fill a float's mantissa exactly, so the result stays below 1.
  return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}

ShakePath::ShakePath(const ShakeSettings& settings, float duration, uint64_t seed)
    : settings_(settings), seed_(seed) {
  settings_.randomness = Mathf::Clamp(settings_.randomness, 0.0f, 180.0f);
  const long shakes = std::lround(std::max(0.0f, settings.vibrato) * std::max(0.0f, duration));
  points_ = static_cast<int>(std::clamp(shakes, 1L, 1L << 20));
}

Vec2 ShakePath::offsetAt(float t, int64_t loop) {
  t = Mathf::Clamp01(t);
  const int segments = points_ + 1;
  const float along = t * static_cast<float>(segments);
  const int segment = std::min(static_cast<int>(along), points_);
  // The walk only moves forward; going back (a new loop, or an easing that bounces) replays
  // the path from its seed, which yields the same points again.
  if (loop != loop_ || segment < segment_) restart(loop);
  while (segment_ < segment)
    step();
  const float local = along - static_cast<float>(segment);
  return from_ + (to_ - from_) * local;
}

void ShakePath::restart(int64_t loop) {
  loop_ = loop;
  random_ = ShakeRandom(seed_ + static_cast<uint64_t>(loop) * 0xD1B54A32D192ED03ull);
  segment_ = 0;
  from_ = Vec2(0.0f);
  to_ = nextPoint(1);
}

void ShakePath::step() {
  ++segment_;
  from_ = to_;
  to_ = segment_ < points_ ? nextPoint(segment_ + 1) : Vec2(0.0f);
}

Vec2 ShakePath::nextPoint(int index) {
  if (index == 1) {
    angle_ = random_.range(0.0f, 360.0f);
  } else {
    const float stray = settings_.randomness;
    angle_ += 180.0f + (stray > 0.0f ? random_.range(-stray, stray) : 0.0f);
    angle_ = std::fmod(angle_, 360.0f);  // keeps precision over long shakes
  }
  const float fade =
      settings_.fadeOut ? 1.0f - static_cast<float>(index) / static_cast<float>(points_ + 1) : 1.0f;
  const float radians = angle_ * Mathf::Deg2Rad;
  return {std::cos(radians) * settings_.strength.x * fade,
          std::sin(radians) * settings_.strength.y * fade};
}

}  // namespace dl
