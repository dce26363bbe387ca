/*
 * Checks the scalar helpers and the Euler, quaternion and look-direction functions against
 * hand-worked values. Where several angle triples could name one turn, results are compared as
 * rotations or by where they send an axis.
 */
#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

TEST(Mathf, ScalarHelpers) {
  EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);  // the parameter is clamped
  EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);  // no overshoot
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 0.3f), -0.3f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
  // Negative input wraps upward: -10 + 360 = 350, where a plain fmod would keep the sign and give
  // -10.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
}

TEST(Mathf, LerpAngleTakesTheShorterWay) {
  // Results are not wrapped back below 360: from 350 to 10 the short way is +20, so half of it
  // gives 350 + 10 = 360, not 0.
  struct Case {
    float a, b, t, expected;
  } cases[] = {
      {350, 10, 0.5f, 360},  // across 0, not back through 180
      {10, 350, 0.5f, 0},
      {0, 90, 0.5f, 45},
      {170, -170, 0.5f, 180},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4) << c.a << " -> " << c.b;
}

TEST(Rotation, EulerAppliesZThenXThenY) {
  Quat q = Euler(30, 45, 60);
  // A quaternion product acts on a vector from the right, so the z turn comes first.
  Quat expected = AngleAxis(45, kVecUp) * AngleAxis(30, kVecRight) * AngleAxis(60, kVecForward);
  EXPECT_ROT_NEAR(q, expected, 1e-3f);
  // Yaw 90 turns forward to the right; pitch 90 turns it down.
  EXPECT_VEC3_NEAR(Euler(0, 90, 0) * kVecForward, kVecRight, 1e-5f);
  EXPECT_VEC3_NEAR(Euler(90, 0, 0) * kVecForward, -kVecUp, 1e-5f);
}

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
  Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 270, 0}, {80, 190, 350}};
  for (Vec3 e : cases) {
    Vec3 back = EulerAngles(Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      // The bound is strict, so a full turn has to read back as 0.
      EXPECT_LT(back[i], 360.0f);
    }
    EXPECT_ROT_NEAR(Euler(back), Euler(e), 1e-2f);
  }
  EXPECT_VEC3_NEAR(EulerAngles(Euler(-10, -20, -30)), Vec3(350, 340, 330), 1e-3f);
}

TEST(Rotation, LookRotationPointsForwardAlongTheDirection) {
  Vec3 dir = glm::normalize(Vec3(1, 2, 3));
  EXPECT_VEC3_NEAR(LookRotation(dir) * kVecForward, dir, 1e-5f);
  EXPECT_NEAR(glm::dot(LookRotation(dir) * kVecRight, kVecUp), 0.0f, 1e-5f);  // no roll
}

}  // namespace
}  // namespace dl
