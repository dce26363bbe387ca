// Throttle, brakes, grip, the engine speed and the drive limits, on a flat street.
#include <algorithm>
#include <cmath>

#include "bike_fixture.h"

namespace game::test {
namespace {

using BikeDrive = BikeFixture;

TEST_F(BikeDrive, StandingStillWithoutInputHoldsBothBrakesAndLightsTheBrakeLight) {
  makeBike();
  steps(50);
  EXPECT_FLOAT_EQ(front().brakeTorque, 3000.0f);
  EXPECT_FLOAT_EQ(rear().brakeTorque, 3000.0f);
  EXPECT_FLOAT_EQ(rear().motorTorque, 0.0f);
  EXPECT_LT(bike().speed, 1.0f);
  // Eased toward 8 by a tenth per step: after 50 steps within 8 x 0.9^50 = 0.04 of it.
  const float lamp = bike().bikeLights.brakeLights[0]->intensity;
  EXPECT_NEAR(lamp, 8.0f, 0.06f);
  EXPECT_LT(lamp, 8.0f);
}

TEST_F(BikeDrive, HandbrakeWithThrottleLoosensTheRearWheel) {
  makeBike();
  hold(1.0f);
  steps(60);  // moving in first gear, grip back to normal
  const float before = bike().slip;
  ASSERT_NEAR(before, 1.0f, 0.35f);

  input().pressKey(dl::Key::Space);  // "Jump": the handbrake
  const int n = 40;
  steps(n);
  // slip eases toward slipBrake by 1 % of the throttle per step.
  const float expected = 3.0f - (3.0f - before) * std::pow(0.99f, float(n));
  EXPECT_NEAR(bike().slip, expected, 1e-4f);
  EXPECT_FLOAT_EQ(rear().brakeTorque, bike().bikeSetting.brakePower);
  EXPECT_FLOAT_EQ(rear().motorTorque, 0.0f);
  const float grip = bike().bikeSetting.stiffness;
  EXPECT_FLOAT_EQ(rear().forwardFriction.stiffness, grip / bike().slip);
  EXPECT_FLOAT_EQ(rear().sidewaysFriction.stiffness, grip / bike().slip);
  EXPECT_FLOAT_EQ(front().forwardFriction.stiffness, grip);

  steps(600);  // long enough to settle: a third of the grip
  EXPECT_NEAR(bike().slip, 3.0f, 0.01f);
  EXPECT_NEAR(rear().forwardFriction.stiffness, grip / 3.0f, 0.01f);
}

TEST_F(BikeDrive, EngineLimiterDropsTo5200InsteadOfPassing5500) {
  // In neutral the engine revs freely toward |2 x idle x throttle x gears[0]| = 14000 rpm.
  makeBike(manualTuning());
  hold(1.0f);
  int limited = 0;
  for (int i = 0; i < 40; ++i) {
    const float unlimited = bike().motorRPM * 0.95f + 14000.0f * 0.05f;
    steps(1);
    if (unlimited > 5500.0f) {
      EXPECT_FLOAT_EQ(bike().motorRPM, 5200.0f) << "step " << i;
      ++limited;
    } else {
      EXPECT_NEAR(bike().motorRPM, unlimited, 0.01f) << "step " << i;
    }
  }
  EXPECT_GE(limited, 30);
  EXPECT_FLOAT_EQ(rear().motorTorque, 0.0f);  // neutral drives nothing
}

TEST_F(BikeDrive, FullThrottleClimbsThroughTheGears) {
  makeBike(arcadeBikeTuning(), 2000.0f);
  int highestGear = 0;
  int changes = 0;
  int last = 0;
  ride(25.0, [&] {
    if (bike().currentGear != last) ++changes;
    last = bike().currentGear;
    highestGear = std::max(highestGear, last);
    return false;
  });
  const int top = static_cast<int>(bike().bikeSetting.gears.size()) - 1;
  EXPECT_EQ(highestGear, top);
  EXPECT_GE(changes, top);
  EXPECT_LT(bike().speed, bike().bikeSetting.LimitForwardSpeed);
  EXPECT_GT(bike().speed, 100.0f);
}

TEST_F(BikeDrive, DriveCutsAtTheForwardLimitWithBrakeTorque2000) {
  makeBike(manualTuning());
  const float limit = bike().bikeSetting.LimitForwardSpeed;
  bike().currentGear = 5;
  bike().NeutralGear = false;
  hold(1.0f);
  setForwardSpeed(limit - 1.0f);
  steps(1);
  ASSERT_LT(bike().speed, limit);
  EXPECT_GT(rear().motorTorque, 0.0f);
  EXPECT_FLOAT_EQ(rear().brakeTorque, 0.0f);

  setForwardSpeed(limit + 2.0f);
  steps(1);
  ASSERT_GE(bike().speed, limit);
  EXPECT_FLOAT_EQ(rear().motorTorque, 0.0f);
  EXPECT_FLOAT_EQ(rear().brakeTorque, 2000.0f);
  EXPECT_FLOAT_EQ(front().brakeTorque, 0.0f);
}

TEST_F(BikeDrive, PullingBackInReverseDrivesBackwardUpToTheReverseLimit) {
  makeBike(arcadeBikeTuning(), 600.0f, 500.0f);
  hold(-1.0f);
  float fastest = 0.0f;
  for (int i = 0; i < 600; ++i) {
    steps(1);
    ASSERT_EQ(bike().currentGear, 0);
    fastest = std::max(fastest, bike().speed);
  }
  EXPECT_TRUE(bike().Backward);
  EXPECT_LT(glm::dot(body().velocity(), forward()), 0.0f);
  // The drive stops at the limit (about 20); the step that crosses it coasts a little over.
  EXPECT_GT(fastest, 0.8f * bike().bikeSetting.LimitBackwardSpeed);
  EXPECT_LE(fastest, 22.0f);
}

TEST_F(BikeDrive, PushingForwardWhileReversingBrakesThenShiftsIntoFirst) {
  makeBike(arcadeBikeTuning(), 300.0f, 200.0f);
  hold(-1.0f);
  steps(100);
  ASSERT_GT(bike().speed, 5.0f);
  hold(1.0f);
  steps(1);
  // Still in reverse and still latched: the inverted throttle is a brake on both wheels.
  EXPECT_EQ(bike().currentGear, 0);
  EXPECT_FLOAT_EQ(front().brakeTorque, bike().bikeSetting.brakePower);
  EXPECT_FLOAT_EQ(rear().brakeTorque, bike().bikeSetting.brakePower);
  int steps_ = 0;
  while (bike().currentGear == 0 && steps_ < 500) {
    steps(1);
    ++steps_;
  }
  EXPECT_EQ(bike().currentGear, 1);
  EXPECT_LT(bike().speed, 5.0f);
}

TEST_F(BikeDrive, SteeringLockShrinksWithSpeed) {
  makeBike();
  hold(1.0f, 1.0f);
  steps(20);  // steer eases in by 0.1 per step
  ASSERT_FLOAT_EQ(bike().steer, 1.0f);
  const float speed = bike().speed;
  const float lock = bike().bikeSetting.maxSteerAngle;
  const float expected = lock / std::clamp(speed / lock, 1.0f, lock);
  EXPECT_FLOAT_EQ(front().steerAngle, expected);
  EXPECT_FLOAT_EQ(rear().steerAngle, 0.0f);
}

}  // namespace
}  // namespace game::test
