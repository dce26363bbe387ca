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

// The rotation of the upper bone that brings the end toward `target` (identity when there is
// nothing to do); `knee` is where the middle joint goes.
Quat reachUpper(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& goal, const Vec3& bendHint,
                float& distance, Vec3& dir, Vec3& knee) {
  const float upperLength = glm::length(b - a);
  const float lowerLength = glm::length(c - b);
  const Vec3 toGoal = goal - a;
  distance = glm::length(toGoal);
  if (upperLength < kEpsilon || lowerLength < kEpsilon || distance < kEpsilon) {
    distance = 0;
    return Quat(1, 0, 0, 0);
  }
  dir = toGoal / distance;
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
  knee = a + (dir * cosRoot + bend * sinRoot) * upperLength;
  return FromToRotation(b - a, knee - a);
}

}  // namespace

void solveTwoBone(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal) {
  if (lower.parent() != &upper || end.parent() != &lower) return;
  const float wp = goal.position ? Mathf::Clamp01(goal.positionWeight) : 0.0f;
  const float wr = goal.rotation ? Mathf::Clamp01(goal.rotationWeight) : 0.0f;
  if (wp <= 0 && wr <= 0) return;

  // The chain's world pose from one walk up the hierarchy: the upper bone's parent.
  const Transform* parent = upper.parent();
  const Vec3 parentPos = parent ? parent->position() : Vec3(0);
  const Quat parentRot = parent ? parent->rotation() : Quat(1, 0, 0, 0);
  Quat upperRot = parentRot * upper.localRotation();
  const Vec3 a = parentPos + parentRot * upper.localPosition();
  const Vec3 b = a + upperRot * lower.localPosition();
  Quat lowerRot = upperRot * lower.localRotation();
  const Vec3 c = b + lowerRot * end.localPosition();

  if (wp > 0) {
    float distance = 0;
    Vec3 dir{0}, knee{0};
    const Quat turnUpper =
        reachUpper(a, b, c, glm::mix(c, *goal.position, wp), goal.bendHint, distance, dir, knee);
    if (distance > 0) {
      upperRot = turnUpper * upperRot;
      lowerRot = turnUpper * lowerRot;
      const Vec3 endNow = a + turnUpper * (c - a);  // carried along by the upper bone
      const Vec3 reach = a + dir * distance;
      const Quat turnLower = FromToRotation(endNow - knee, reach - knee);
      lowerRot = turnLower * lowerRot;
      upper.setLocalRotation(glm::normalize(glm::inverse(parentRot) * upperRot));
      lower.setLocalRotation(glm::normalize(glm::inverse(upperRot) * lowerRot));
    }
  }
  if (wr > 0) {
    const Quat endRot = lowerRot * end.localRotation();
    end.setLocalRotation(
        glm::normalize(glm::inverse(lowerRot) * Slerp(endRot, *goal.rotation, wr)));
  }
}

}  // namespace dl
