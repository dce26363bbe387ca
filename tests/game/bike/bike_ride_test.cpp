// Whole rides of the standard bike: a long straight at full throttle, a ramp and a jump.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bike_fixture.h"

namespace game::test {
namespace {

using BikeRide = BikeFixture;

TEST_F(BikeRide, FullThrottleOnAStraightReachesTopGearAndStaysBelow220) {
  makeBike(arcadeBikeTuning(), 3000.0f);
  double to100 = -1.0;
  float top = 0.0f;
  const double start = time().time();
  ride(40.0, [&] {
    if (to100 < 0.0 && bike().speed >= 100.0f) to100 = time().time() - start;
    top = std::max(top, bike().speed);
    // Held on the line and upright all the way.
    EXPECT_LT(std::fabs(bike().transform().position().x), 2.0f);
    EXPECT_GT(bike().transform().up().y, 0.9f);
    return false;
  });
  std::printf("[ figures  ] time to speed 100: %.2f s, top speed %.1f\n", to100, top);
  RecordProperty("time_to_100_s", std::to_string(to100));
  RecordProperty("top_speed", std::to_string(top));
  EXPECT_EQ(bike().currentGear, static_cast<int>(bike().bikeSetting.gears.size()) - 1);
  EXPECT_GT(to100, 0.0);
  EXPECT_LT(to100, 12.0);  // an arcade bike gets going quickly
  EXPECT_GT(top, 150.0f);
  EXPECT_LT(top, 220.0f);
  EXPECT_TRUE(front().isGrounded() && rear().isGrounded());
}

TEST_F(BikeRide, ClimbsARampJumpsAndLandsWithoutBouncingAway) {
  makeBike(arcadeBikeTuning(), 400.0f);
  const float rampFoot = 60.0f, rampLength = 14.0f, rampHeight = 3.0f;
  build([&](dl::Engine& e) { addRamp(e, rampFoot, rampLength, rampHeight); });
  const float rampEnd = rampFoot + std::sqrt(rampLength * rampLength - rampHeight * rampHeight);

  // Ride to the lip.
  ride(20.0, [&] { return bike().transform().position().z > rampEnd; });
  ASSERT_GT(bike().transform().position().z, rampEnd) << "did not get up the ramp";
  EXPECT_GT(bike().transform().position().y, rampHeight - 0.5f);
  const float launchSpeed = bike().speed;
  EXPECT_GT(launchSpeed, 40.0f);

  // Off the lip: airborne, then down on the flat.
  bool flew = false;
  ride(6.0, [&] {
    flew = flew || (!front().isGrounded() && !rear().isGrounded());
    return flew && rear().isGrounded() && bike().transform().position().y < 1.0f;
  });
  ASSERT_TRUE(flew);
  ASSERT_TRUE(rear().isGrounded()) << "never landed";
  const float landedZ = bike().transform().position().z;
  EXPECT_GT(landedZ, rampEnd + 3.0f);

  // After touching down it stays down and upright, and rides on.
  float highest = 0.0f;
  int airborneSteps = 0;
  ride(3.0, [&] {
    highest = std::max(highest, bike().transform().position().y);
    if (!front().isGrounded() && !rear().isGrounded()) ++airborneSteps;
    EXPECT_GT(bike().transform().up().y, 0.7f);
    return false;
  });
  EXPECT_LT(highest, 1.0f);
  EXPECT_LT(airborneSteps, 10);  // a short hop at most
  EXPECT_TRUE(front().isGrounded() && rear().isGrounded());
  EXPECT_GT(bike().speed, 30.0f);
  EXPECT_LT(std::fabs(bike().transform().position().x), 2.0f);
}

}  // namespace
}  // namespace game::test
