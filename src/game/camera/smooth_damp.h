#pragma once
// Critically damped smoothing of an angle toward a goal (degrees), the camera's heading follow.
// A spring-damper with no overshoot, stepped with the usual Padé-style approximation of
// exp(-omega dt): omega = 2 / smoothTime, x = omega dt, e = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
#include <algorithm>

#include "engine/math/mathf.h"

namespace game {

// `velocity` (degrees per second) is the smoothing's state; no speed limit. The goal is first
// brought to within 180 degrees of `current`, so the camera turns along the shorter way.
inline float SmoothDampAngle(float current, float goal, float& velocity, float smoothTime,
                             float dt) {
  goal = current + dl::Mathf::DeltaAngle(current, goal);
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float c = current - goal;
  const float t = (velocity + omega * c) * dt;
  velocity = (velocity - omega * t) * e;
  float result = goal + (c + t) * e;
  // Never past the goal: stop on it instead.
  if ((goal - current > 0.0f) == (result > goal)) {
    result = goal;
    velocity = 0.0f;
  }
  return result;
}

}  // namespace game
