/*
 * Turns loud stereo frames down in place with one gain for both channels, carrying the follower's
 * level across calls so block boundaries leave no trace.
 */
#include "engine/audio/master_limiter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mix_bridge.h"

namespace dl {

MasterLimiter::MasterLimiter()
    : releaseStep_(float(std::exp(-1.0 / (double(kRelease) * kMixRate)))) {}

void MasterLimiter::process(float* stereo, int frames) {
  constexpr float kSpan = kCeiling - kKnee;
  for (int f = 0; f < frames; ++f) {
    float* s = stereo + 2 * f;
    const float peak = std::max(std::fabs(s[0]), std::fabs(s[1]));
    level_ = std::max(peak, level_ * releaseStep_);
    if (level_ < 1e-9f) level_ = 0.0f;  // long silence: no denormal arithmetic
    if (level_ <= kKnee) {
      gain_ = 1.0f;
      continue;
    }
    // At level 1.0: 0.6 + 0.2 * tanh(2) = 0.793, so the gain is 0.793.
    const float bent = kKnee + kSpan * std::tanh((level_ - kKnee) / kSpan);
    gain_ = bent / level_;
    s[0] *= gain_;
    s[1] *= gain_;
  }
}

}  // namespace dl
