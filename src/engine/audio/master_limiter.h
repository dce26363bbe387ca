#pragma once
// The last stage of the mix before the sound card: a soft limiter on the stereo master bus.
//
// A peak follower over both channels (instant attack, `kRelease` release) drives the gain. While
// the follower stays at or under the knee the samples pass untouched, bit for bit. Above it the
// follower's level e is bent onto a soft curve that only approaches the ceiling,
//   e' = k + (c - k) tanh((e - k) / (c - k)),  gain = e' / e,
// with the knee k and the ceiling c below. As every sample is at most the follower's level, no
// sample leaves the ceiling, however loud the sum; the release lets the gain come back gently
// instead of pumping with every wave. No look-ahead, so the limiter adds no delay.
//
// Mixing thread only; no allocation.

namespace dl {

class MasterLimiter {
 public:
  static constexpr float kKnee = 0.6f;     // -4.4 dBFS: louder than this is turned down
  static constexpr float kCeiling = 0.8f;  // -1.9 dBFS: never reached
  static constexpr float kRelease = 0.1f;  // s for the gain to recover by 1/e of the way

  MasterLimiter();
  // Limits `frames` interleaved stereo frames in place.
  void process(float* stereo, int frames);
  // The gain applied to the last frame (1 while under the knee).
  float gain() const { return gain_; }

 private:
  float releaseStep_;  // the follower's factor per frame
  float level_ = 0.0f;
  float gain_ = 1.0f;
};

}  // namespace dl
