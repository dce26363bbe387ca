// The analytic two-bone solver: reach, limits of reach, blending and the bend side.
#include <gtest/gtest.h>

#include "engine/anim/two_bone_ik.h"
#include "engine/core/engine.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

// A leg of two 0.5 m bones hanging down from the origin, knee slightly forward.
struct Leg {
  GameObject *hip, *knee, *ankle;
  explicit Leg(Engine& e) {
    hip = &e.createObject("Hip");
    knee = &e.createObject("Knee", &hip->transform());
    // The offsets make each bone sqrt(0.5² + 0.02²), about 0.5004 long, and give the knee a side
    // to bend towards. The ankle still hangs straight below the hip at (0, -1, 0).
    knee->transform().setLocalPosition({0, -0.5f, 0.02f});
    ankle = &e.createObject("Ankle", &knee->transform());
    ankle->transform().setLocalPosition({0, -0.5f, -0.02f});
  }
  void solve(const Vec3& target, float weight, const Vec3& hint = {0, 0, 1}) {
    solveTwoBone(hip->transform(), knee->transform(), ankle->transform(), target, hint, weight);
  }
  // The distance from the origin equals the bone's length only because the hip stays at the
  // origin, which the reach test checks as well.
  float upper() const { return glm::length(knee->transform().position()); }
  float lower() const {
    return glm::length(ankle->transform().position() - knee->transform().position());
  }
};

class TwoBoneIK : public test::EngineFixture {};

TEST_F(TwoBoneIK, ReachesTargetsWithinReachAndKeepsBoneLengths) {
  // The distances from the hip are about 0.73, 0.66, 0.63 and 0.3, all under the reach of about
  // 1.0008.
  const Vec3 targets[] = {{0, -0.7f, 0.2f}, {0.3f, -0.5f, 0.3f}, {0, 0.2f, 0.6f}, {0, -0.3f, 0}};
  for (const Vec3& t : targets) {
    SCOPED_TRACE(testing::Message() << t.x << " " << t.y << " " << t.z);
    // Solving turns the bones in place, so each target gets a new leg instead of starting from the
    // last solution.
    Leg leg(engine);
    const float upper = leg.upper(), lower = leg.lower();
    leg.solve(t, 1.0f);
    EXPECT_VEC3_NEAR(leg.ankle->transform().position(), t, 1e-3f);
    EXPECT_NEAR(leg.upper(), upper, 1e-4f);
    EXPECT_NEAR(leg.lower(), lower, 1e-4f);
    EXPECT_VEC3_NEAR(leg.hip->transform().position(), Vec3(0.0f), 1e-6f);
  }
}

TEST_F(TwoBoneIK, TargetOutOfReachStretchesTowardIt) {
  Leg leg(engine);
  leg.solve({0, 0, 3}, 1.0f);
  const Vec3 end = leg.ankle->transform().position();
  EXPECT_NEAR(glm::length(end), leg.upper() + leg.lower(), 2e-3f);
  EXPECT_GT(glm::dot(glm::normalize(end), Vec3(0, 0, 1)), 0.999f);
}

TEST_F(TwoBoneIK, WeightBlendsBetweenPoseAndTarget) {
  Leg leg(engine);
  const Vec3 start = leg.ankle->transform().position();
  leg.solve({0, -0.6f, 0.4f}, 0.0f);
  EXPECT_VEC3_NEAR(leg.ankle->transform().position(), start, 1e-6f);
  leg.solve({0.0f, -0.6f, 0.4f}, 0.5f);
  // Half way from (0, -1, 0) to the target is (0, -0.8, 0.2); the blend is along a straight line
  // between positions.
  EXPECT_VEC3_NEAR(leg.ankle->transform().position(), glm::mix(start, Vec3(0, -0.6f, 0.4f), 0.5f),
                   1e-3f);
}

TEST_F(TwoBoneIK, KneeKeepsItsSideAndAStraightLimbBendsToTheHint) {
  Leg bent(engine);
  bent.solve({0, -0.6f, 0}, 1.0f);
  // With two bones of 0.5 and the ankle 0.6 away, the knee stands out by about sqrt(0.5² - 0.3²) =
  // 0.4, so 0.1 leaves ample room while still ruling out a flip.
  EXPECT_GT(bent.knee->transform().position().z, 0.1f);  // bent forward, as it was

  Leg straight(engine);
  straight.knee->transform().setLocalPosition({0, -0.5f, 0});
  straight.ankle->transform().setLocalPosition({0, -0.5f, 0});
  // A knee exactly on the line from hip to ankle has no side of its own, so the hint has to choose
  // one; here it points to -x.
  straight.solve({0, -0.6f, 0}, 1.0f, {-1, 0, 0});
  EXPECT_LT(straight.knee->transform().position().x, -0.1f);
  EXPECT_VEC3_NEAR(straight.ankle->transform().position(), Vec3(0, -0.6f, 0), 1e-3f);
}

}  // namespace
}  // namespace dl
