#pragma once
// The analytic two-bone solver of the animator's inverse-kinematics pass (an arm or a leg):
// the law of cosines gives the angle at the root joint for the distance to the target, and the
// middle joint bends in the plane of the chain toward the bend hint.
#include "engine/math/vec.h"

namespace dl {

class Transform;

struct TwoBoneGoal {
  const Vec3* position = nullptr;  // world target of the end, or none
  float positionWeight = 0;        // 0..1, blends from the pose to the target
  const Quat* rotation = nullptr;  // world rotation for the end bone, or none
  float rotationWeight = 0;        // 0..1
  Vec3 bendHint{0, 0, 1};          // world: the side a straight limb bends to
};

// Turns `upper` and `lower` (keeping their positions) so that `end` reaches the goal's
// position, then turns `end` toward the goal's rotation. A target beyond reach straightens the
// limb toward it; a target at the root leaves it. A bent limb keeps bending to the side it bends
// to now. The chain is upper -> lower -> end, each the parent of the next, without scale.
void solveTwoBone(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal);

// Position only.
inline void solveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vec3& target,
                         const Vec3& bendHint, float weight) {
  solveTwoBone(upper, lower, end, {&target, weight, nullptr, 0.0f, bendHint});
}

}  // namespace dl
