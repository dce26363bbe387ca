#pragma once
// The follow camera's field of view, its one writer: a value for the speed plus the boost's
// widening, eased so the view never jumps from one frame to the next.
#include <algorithm>

#include "engine/math/mathf.h"

namespace game {

struct CameraFov {
  static constexpr float kMin = 60.0f;          // degrees at rest
  static constexpr float kPerSpeed = 0.1f;      // degrees per speed unit
  static constexpr float kSpeedMax = 90.0f;     // degrees, the widest for speed alone
  static constexpr float kBoost = 100.0f;       // degrees while boosting
  static constexpr float kBoostOpen = 3.0f;     // s from the rest view to the boost view
  static constexpr float kBoostClose = 2.0f;    // s back
  static constexpr float kMaxRate = 30.0f;      // degrees per second, any cause
  static constexpr float kMaxFrameStep = 2.5f;  // degrees in one frame, whatever its length

  // 60 degrees at rest, plus one per 10 speed units, up to 90.
  static float forSpeed(float speed) {
    return dl::Mathf::Clamp(speed * kPerSpeed + kMin, kMin, kSpeedMax);
  }

  float boostOffset = 0.0f;  // degrees, eased toward kBoost − kMin while boosting

  // The field of view for this frame, from the one shown last frame.
  float step(float shown, float speed, bool boosting, float dt) {
    const float span = kBoost - kMin;
    const float rate = span / (boosting ? kBoostOpen : kBoostClose);
    boostOffset = dl::Mathf::MoveTowards(boostOffset, boosting ? span : 0.0f, rate * dt);
    const float wanted = dl::Mathf::Clamp(forSpeed(speed) + boostOffset, kMin, kBoost);
    const float most = std::min(kMaxRate * dt, kMaxFrameStep);
    return dl::Mathf::MoveTowards(shown, wanted, most);
  }
};

}  // namespace game
