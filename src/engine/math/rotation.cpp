/*
 * Builds, reads back and steps rotations, with a few vector helpers, keeping angles in degrees
 * outside the glm calls. Euler and EulerAngles rely on the same axis order and must change
 * together; RotateTowards measures with Angle and moves with Slerp.
 */
#include "engine/math/rotation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/math/mathf.h"

namespace dl {

Color Color::lerp(const Color& x, const Color& y, float t) {
  t = Mathf::Clamp01(t);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

// The axis may have any length except zero, since normalizing divides by it.
Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
  return AngleAxis(d.y, kVecUp) * AngleAxis(d.x, kVecRight) * AngleAxis(d.z, kVecForward);
}

Vec3 EulerAngles(const Quat& q) {
  // Rotation matrix of q = Ry * Rx * Rz; glm extracts the same order.
  glm::mat4 m = glm::mat4_cast(glm::normalize(q));
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(m, y, x, z);
  auto wrap = [](float rad) {
    float deg = Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f);
    // A tiny negative angle wraps to just under 360, or to 360 itself after rounding; both become
    // 0.
    return deg >= 360.0f - 1e-4f ? 0.0f : deg;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 z = forward / len;
  Vec3 x = glm::cross(up, z);
  // When up is parallel to z the cross product vanishes, so another axis stands in: world up, or
  // right if z is itself nearly vertical.
  if (glm::length(x) < 1e-6f) x = glm::cross(std::fabs(z.y) < 0.99f ? kVecUp : kVecRight, z);
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence fabs; min keeps rounding from pushing acos out of its
  // domain.
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

float Angle(const Vec3& a, const Vec3& b) {
  float den = glm::length(a) * glm::length(b);
  if (den < 1e-12f) return 0.0f;
  return std::acos(Mathf::Clamp(glm::dot(a, b) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Also keeps the division below away from zero. At 90 degrees apart, a maxDegrees of 30 gives t
  // = 1/3.
  if (angle < 1e-4f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  return glm::rotation(glm::normalize(from), glm::normalize(to));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  float n2 = glm::dot(normal, normal);
  if (n2 < 1e-12f) return v;
  // Dividing by n2 lets the normal have any length: v (1,2,0) with normal (0,2,0) gives (1,0,0).
  return v - normal * (glm::dot(v, normal) / n2);
}

}  // namespace dl
