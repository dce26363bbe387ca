#include "game/audio/engine_note.h"

#include <algorithm>
#include <cmath>

namespace game {

float EngineNote::noteHz(float rpm) {
  // A soft maximum of the idle note and the proportional one: (a^4 + b^4)^(1/4). Within a few
  // per cent of the larger as soon as one is half the other.
  const double idle = kIdleHz;
  const double revs = kTopHz * std::pow(std::max(rpm, 0.0f) / kTopRpm, kRise);
  return float(std::pow(idle * idle * idle * idle + revs * revs * revs * revs, 0.25));
}

void EngineNote::step(float dt, float wheelRpm, bool grounded, float throttleRpm) {
  const float target = grounded ? std::fabs(wheelRpm) : std::max(throttleRpm, kAirIdleRpm);
  const float ease = 1.0f - std::exp(-dt / (grounded ? kGroundEase : kAirEase));
  rpm_ += (target - rpm_) * ease;
  if (rpm_ > kLimiterRpm)
    cutStep_ = (cutStep_ + 1) % kCutPeriod;
  else
    cutStep_ = -1;
}

}  // namespace game
