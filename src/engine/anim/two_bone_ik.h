#pragma once
// The analytic two-bone solver of the animator's inverse-kinematics pass (an arm or a leg):
// the law of cosines gives the angle at the root joint for the distance to the target, and the
// middle joint bends in the plane of the chain toward the bend hint.
#include "engine/math/vec.h"

namespace dl {

class Transform;

// Turns `upper` and `lower` (world rotations, keeping their positions) so that `end` reaches
// `target`, blended by `weight` 0..1. A target beyond reach straightens the limb toward it; a
// target at the root leaves it. `bendHint` (world) is the side the middle joint bends to when the
// limb is straight; otherwise the limb keeps bending to the side it bends to now.
void solveTwoBone(Transform& upper, Transform& lower, const Transform& end, const Vec3& target,
                  const Vec3& bendHint, float weight);

}  // namespace dl
