/*
 * Pins the easing curves at both ends, outside the range and at chosen inner points. The ends are
 * compared exactly, while inner points get a tolerance of 1e-5.
 */
#include "engine/tween/easing.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

// Kept by hand: a curve added to Ease is not covered by the endpoint test until it is listed here.
constexpr Ease kAllEases[] = {Ease::Linear,    Ease::InQuad,   Ease::OutQuad,    Ease::InOutQuad,
                              Ease::InCubic,   Ease::OutCubic, Ease::InOutCubic, Ease::OutBack,
                              Ease::OutBounce, Ease::InOutSine};

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
  for (Ease e : kAllEases) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(applyEase(e, 0.0f), 0.0f);
    EXPECT_EQ(applyEase(e, 1.0f), 1.0f);
    EXPECT_EQ(applyEase(e, -0.5f), 0.0f);
    EXPECT_EQ(applyEase(e, 1.5f), 1.0f);
  }
}

// The in-out curves are tested on both halves, which mirror each other: InOutCubic gives 4 *
// 0.25^3 = 0.0625 at 0.25 and 1 - 0.0625 = 0.9375 at 0.75.
TEST(Easing, CurvesHaveTheirShapeAtKnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots past the end
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first touch of the floor
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InOutSine, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
    EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

}  // namespace
}  // namespace dl
