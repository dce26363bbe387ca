#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/input.h"
#include "engine/math/mathf.h"
#include "game/bike/bike_control.h"

namespace game {
namespace {

// Closest point of segment ab to p, as a fraction along it.
float projectOnSegment(const dl::Vec3& a, const dl::Vec3& b, const dl::Vec3& p) {
  dl::Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A segment of almost no length yields 0 instead of a division by zero. From x 0 to 10 with p at
  // x 4, the result is 40 / 100 = 0.4.
  return len2 < 1e-9f ? 0.0f : dl::Mathf::Clamp01(glm::dot(p - a, ab) / len2);
}

}  // namespace

size_t Autopilot::nearestSegment(const dl::Vec3& at) const {
  // Search forward from the current segment only, so a lap that crosses itself does not jump.
  size_t best = segment_;
  float bestDist = std::numeric_limits<float>::max();
  // Needs a non-empty line, or the subtraction wraps around; pointAhead checks the size first.
  size_t last = centerLine.size() - 1;
  for (size_t i = segment_; i < last && i < segment_ + 8; ++i) {
    const dl::Vec3& a = centerLine[i].position;
    const dl::Vec3& b = centerLine[i + 1].position;
    dl::Vec3 q = a + (b - a) * projectOnSegment(a, b, at);
    float d = glm::length(q - at);
    // A later segment must be nearer by more than 0.01, so at a shared corner the earlier one is
    // kept.
    if (d < bestDist - 0.01f) {
      bestDist = d;
      best = i;
    }
  }
  return best;
}

dl::Vec3 Autopilot::pointAhead(const dl::Vec3& from, float distance) {
  if (centerLine.size() < 2) return from;
  segment_ = nearestSegment(from);
  size_t i = segment_;
  dl::Vec3 a = centerLine[i].position, b = centerLine[i + 1].position;
  dl::Vec3 p = a + (b - a) * projectOnSegment(a, b, from);
  while (distance > 0 && i + 1 < centerLine.size()) {
    dl::Vec3 to = centerLine[i + 1].position;
    float left = glm::length(to - p);
    // Starting 4 m into a 10 m segment with 9 m to go, 6 m are used up and the point lies 3 m into
    // the next.
    if (left >= distance) return p + (to - p) * (distance / std::max(left, 1e-6f));
    distance -= left;
    p = to;
    ++i;
  }
  return centerLine.back().position;
}

float Autopilot::speedLimit(const dl::Vec3& at) const {
  // The stretch it is on, and every slower stretch ahead that it could not brake for in time
  // if it waited until it got there: each allows sqrt(v² + 2·a·d) at `d` m before it starts.
  const CenterLinePoint& seg = centerLine[segment_];
  float limit = seg.maxSpeed > 0 ? seg.maxSpeed : settings.targetSpeed;
  constexpr float k = BikeControl::kSpeedFactor;  // speed units per m/s
  const float decel = settings.brakingDecel * k * k;
  dl::Vec3 from = at;
  float distance = 0.0f;
  for (size_t i = segment_ + 1; i < centerLine.size() && distance < settings.brakingLookAhead;
       ++i) {
    distance += glm::length(centerLine[i].position - from);
    from = centerLine[i].position;
    const float hint = centerLine[i].maxSpeed;
    if (hint > 0) limit = std::min(limit, std::sqrt(hint * hint + 2.0f * decel * distance));
  }
  return limit;
}

void Autopilot::frameStep() {
  BikeControl* b = bike.get();
  dl::Input& input = this->input();
  if (!b || centerLine.size() < 2) return;
  dl::Transform& t = b->transform();
  dl::Vec3 pos = t.position();
  float lookAhead = settings.lookAheadMin + settings.lookAheadPerSpeed * b->speed;
  dl::Vec3 target = pointAhead(pos, lookAhead);

  // Heading error on the ground plane, positive when the target lies to the right.
  dl::Vec3 fwd = t.forward();
  dl::Vec3 to = target - pos;
  fwd.y = 0;
  to.y = 0;
  float error = 0;
  if (glm::length(fwd) > 1e-4f && glm::length(to) > 1e-4f) {
    fwd = glm::normalize(fwd);
    to = glm::normalize(to);
    float cross = fwd.z * to.x - fwd.x * to.z;
    error = std::atan2(cross, glm::dot(fwd, to)) * dl::Mathf::Rad2Deg;
  }
  steering_ = dl::Mathf::Clamp(error / settings.fullSteerAngle, -1.0f, 1.0f);

  const CenterLinePoint& seg = centerLine[segment_];
  const float limit = speedLimit(pos);
  throttle_ = b->speed > limit + 10.0f ? -1.0f : (b->speed > limit ? 0.0f : 1.0f);
  boosting_ = seg.boost && throttle_ > 0 && std::fabs(steering_) < 0.3f;

  input.setAxisOverride("Vertical", throttle_);
  input.setAxisOverride("Horizontal", steering_);
  boosting_ ? input.pressKey(dl::Key::LeftShift) : input.releaseKey(dl::Key::LeftShift);
}

void Autopilot::onDisable() {
  dl::Input& input = this->input();
  input.setAxisOverride("Vertical", 0);
  input.setAxisOverride("Horizontal", 0);
  input.releaseKey(dl::Key::LeftShift);
}

}  // namespace game
