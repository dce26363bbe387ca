#include "engine/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"

namespace dl {

namespace {

constexpr float kEpsilon = 1e-5f;  // m

// The part of `v` at right angles to the unit vector `axis`, normalised; zero when none.
Vec3 orthogonalUnit(const Vec3& v, const Vec3& axis) {
  Vec3 o = v - axis * glm::dot(v, axis);
  float len = glm::length(o);
  return len > kEpsilon ? o / len : Vec3{0};
}

}  // namespace

void solveTwoBone(Transform& upper, Transform& lower, const Transform& end, const Vec3& target,
                  const Vec3& bendHint, float weight) {
  weight = Mathf::Clamp01(weight);
  if (weight <= 0) return;
  const Vec3 a = upper.position();
  const Vec3 b = lower.position();
  const Vec3 c = end.position();
  const float upperLength = glm::length(b - a);
  const float lowerLength = glm::length(c - b);
  if (upperLength < kEpsilon || lowerLength < kEpsilon) return;

  const Vec3 goal = glm::mix(c, target, weight);
  Vec3 toGoal = goal - a;
  float distance = glm::length(toGoal);
  if (distance < kEpsilon) return;
  const Vec3 dir = toGoal / distance;
  // Just short of full reach, so the middle joint never locks straight and flips.
  distance = std::clamp(distance, std::abs(upperLength - lowerLength) + kEpsilon,
                        (upperLength + lowerLength) * 0.9999f);

  // The side the middle joint bends to: as now, or the hint for a straight limb.
  const Vec3 chain = c - a;
  const float chainLength = glm::length(chain);
  Vec3 bend = chainLength > kEpsilon ? orthogonalUnit(b - a, chain / chainLength) : Vec3{0};
  bend = orthogonalUnit(bend, dir);
  if (glm::length(bend) < 0.5f) bend = orthogonalUnit(bendHint, dir);
  if (glm::length(bend) < 0.5f) bend = orthogonalUnit(Vec3{0, 1, 0}, dir);
  if (glm::length(bend) < 0.5f) bend = orthogonalUnit(Vec3{1, 0, 0}, dir);

  // Law of cosines: the angle at the root between the limb's reach and the upper bone.
  const float cosRoot =
      Mathf::Clamp((upperLength * upperLength + distance * distance - lowerLength * lowerLength) /
                       (2 * upperLength * distance),
                   -1.0f, 1.0f);
  const float sinRoot = std::sqrt(std::max(0.0f, 1 - cosRoot * cosRoot));
  const Vec3 knee = a + (dir * cosRoot + bend * sinRoot) * upperLength;

  upper.setRotation(FromToRotation(b - a, knee - a) * upper.rotation());
  const Vec3 endNow = end.position();
  const Vec3 reach = a + dir * distance;
  lower.setRotation(FromToRotation(endNow - knee, reach - knee) * lower.rotation());
}

}  // namespace dl
