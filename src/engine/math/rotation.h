#pragma once
// Rotations by Euler angles in degrees. Euler(x, y, z) applies z first, then x, then y
// (q = qy * qx * qz); angles read back each lie in [0, 360).
#include "engine/math/vec.h"

namespace dl {

Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
  return Euler(Vec3{x, y, z});
}
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// The rotation whose forward (z) is `forward` and whose up leans to `up`.
Quat LookRotation(const Vec3& forward, const Vec3& up = kVecUp);
// Rotates from `from` toward `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
float Angle(const Vec3& a, const Vec3& b);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat FromToRotation(const Vec3& from, const Vec3& to);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);

}  // namespace dl
