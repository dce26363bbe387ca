// How the bike feels to ride: no spin-out under throttle and steering, landings, coasting, the
// boost, partial throttle, the kick-down and a held bike. Each test also prints its figures
// ("[figure] ..."), the numbers a tuning change should be judged by.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bike_fixture.h"
#include "support/bike_telemetry.h"
#include "support/test_track.h"

namespace game::test {
namespace {

class BikeHandling : public BikeFixture {
 protected:
  // A flat pad of street, 2 km wide and 4 km long, with the bike near one end: room to turn at any
  // speed. A second call replaces the bike with a fresh one at the start.
  BikeControl& makeBikeOnPad() {
    if (bike_) {
      destroy(bike_->gameObject());
      steps(1);
    } else {
      build([](dl::Engine& e) {
        TrackSlab pad;
        pad.center = {0.0f, -0.5f, 0.0f};
        pad.size = {2000.0f, 1.0f, 4000.0f};
        addSlab(e, pad);
      });
    }
    hold(0.0f);
    input().releaseAll();
    BikeBuild where;
    where.position = {0.0f, 0.45f, -1900.0f};
    bike_ = &buildBike(engine, arcadeBikeTuning(), where);
    steps(50);  // settled on its wheels
    return *bike_;
  }

  void figure(const std::string& name, double value) {
    std::printf("[figure] %s = %.2f\n", name.c_str(), value);
    RecordProperty(name, std::to_string(value));
  }

  // Full throttle along the pad's centre line until `speed`; false if it never got there.
  bool accelerateTo(float target, double maxSeconds = 60.0) {
    ride(maxSeconds, [&] { return bike().speed >= target; });
    return bike().speed >= target;
  }

  // Degrees between where the bike points and where it goes, on the ground plane.
  float driftAngle() {
    dl::Vec3 v = body().velocity();
    dl::Vec3 f = forward();
    v.y = f.y = 0.0f;
    if (glm::length(v) < 1.0f) return 0.0f;
    const float c = glm::dot(glm::normalize(v), glm::normalize(f));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
  }
  float yawRate() { return std::fabs(body().angularVelocity().y); }  // rad/s
  float groundSpeed() {
    dl::Vec3 v = body().velocity();
    v.y = 0.0f;
    return glm::length(v) * BikeControl::kSpeedFactor;
  }
};

TEST_F(BikeHandling, ThrottleWithSteadySteeringTurnsWithoutSpinningOut) {
  const float speeds[] = {40.0f, 80.0f, 120.0f, 160.0f};
  const float steering[] = {0.3f, 0.6f, 1.0f};
  int spun = 0;
  for (float s : speeds) {
    for (float steer : steering) {
      SCOPED_TRACE("speed " + std::to_string(s) + ", steering " + std::to_string(steer));
      makeBikeOnPad();
      ASSERT_TRUE(accelerateTo(s)) << "reached only " << bike().speed;
      float drift = 0.0f, yaw = 0.0f;
      for (int i = 0; i < 150; ++i) {  // 3 s of throttle and steering
        hold(1.0f, steer);
        steps(1);
        drift = std::max(drift, driftAngle());
        yaw = std::max(yaw, yawRate());
      }
      EXPECT_LT(drift, 30.0f);
      EXPECT_LT(yaw, 5.0f);
      if (drift >= 30.0f) ++spun;
      figure("drift_" + std::to_string(int(s)) + "_" + std::to_string(int(steer * 10)), drift);
      figure("yaw_" + std::to_string(int(s)) + "_" + std::to_string(int(steer * 10)), yaw);
    }
  }
  figure("spun_out_runs", spun);
}

TEST_F(BikeHandling, AcceleratesToTopSpeedAndBrakesFrom150) {
  makeBikeOnPad();
  const double t0 = time().time();
  ASSERT_TRUE(accelerateTo(100.0f));
  const double to100 = time().time() - t0;
  figure("zero_to_100_s", to100);
  EXPECT_LT(to100, 6.0);
  EXPECT_GT(to100, 3.0);
  float top = 0.0f;
  ride(30.0, [&] {
    top = std::max(top, bike().speed);
    return false;
  });
  figure("top_speed", top);
  // The air holds it near 160, under the limiter that only the boost reaches.
  EXPECT_GT(top, 145.0f);
  EXPECT_LT(top, bike().bikeSetting.LimitForwardSpeed);

  makeBikeOnPad();
  ASSERT_TRUE(accelerateTo(150.0f));
  const dl::Vec3 from = body().position();
  const double tb = time().time();
  while (bike().speed > 1.0f && time().time() - tb < 20.0) {
    hold(-1.0f);
    steps(1);
  }
  const double brakeTime = time().time() - tb;
  const float brakeDistance = glm::length(body().position() - from);
  figure("brake_150_s", brakeTime);
  figure("brake_150_m", brakeDistance);
  // A hard stop from 56 m/s, but on the tyres' grip (about 1 g), not a wall.
  EXPECT_GT(brakeTime, 3.0);
  EXPECT_LT(brakeTime, 9.0);
}

TEST_F(BikeHandling, LiftingOffAt150SlowsTo60InSixToTwelveSeconds) {
  // The air, the tyres' rolling and the engine slow the bike: not a float for a kilometre and
  // more, not a brake either.
  telemetry::Figures f;
  telemetry::measureLiftOff(arcadeBikeTuning(), f);
  figure("lift_off_150_to_60_s", f.liftOffSeconds);
  figure("lift_off_150_to_60_m", f.liftOffMetres);
  EXPECT_GE(f.liftOffSeconds, 6.0);
  EXPECT_LE(f.liftOffSeconds, 12.0);
}

TEST_F(BikeHandling, GrassOffTheLineTakesTheSpeedInSeconds) {
  // 400 m of street to get going, then a field of grass.
  build([](dl::Engine& e) {
    TrackSlab street;
    street.center = {0.0f, -0.5f, -1800.0f};
    street.size = {2000.0f, 1.0f, 400.0f};
    addSlab(e, street);
    TrackSlab grass = street;
    grass.name = "Field";
    grass.tag = "grass";
    grass.center.z = 400.0f;
    grass.size.z = 4000.0f;
    addSlab(e, grass);
  });
  BikeBuild where;
  where.position = {0.0f, 0.45f, -1950.0f};
  bike_ = &buildBike(engine, arcadeBikeTuning(), where);
  steps(50);
  ASSERT_TRUE(accelerateTo(110.0f));
  ride(30.0, [&] { return body().position().z > -1590.0f; });  // onto the grass at full throttle
  ASSERT_GT(body().position().z, -1590.0f);
  const float entry = bike().speed;
  ride(6.0);
  figure("grass_entry_speed", entry);
  figure("grass_speed_after_6s_full_throttle", bike().speed);
  EXPECT_LT(bike().speed, 0.75f * entry) << "full throttle keeps its pace over the field";

  const float before = bike().speed;  // lift off on the grass
  const double t0 = time().time();
  while (bike().speed >= 0.5f * before && time().time() - t0 < 20.0) {
    hold(0.0f);
    steps(1);
  }
  figure("grass_coast_to_half_s", time().time() - t0);
  EXPECT_LT(time().time() - t0, 5.0) << "a coasting bike rolls on through the field";
}

TEST_F(BikeHandling, ReleasingTheThrottleInTheAirKeepsTheWheelsTurning) {
  makeBikeOnPad();
  ASSERT_TRUE(accelerateTo(80.0f));
  const float rollingRpm = rear().rpm();
  bike().transform().setPosition(body().position() +
                                 dl::Vec3(0.0f, 4.0f, 0.0f));  // thrown into the air
  hold(0.0f);
  steps(20);
  ASSERT_FALSE(rear().isGrounded());
  figure("air_rear_rpm_share", rear().rpm() / rollingRpm);
  EXPECT_GT(rear().rpm(), 0.8f * rollingRpm) << "the wheels lock in the air";
}

TEST_F(BikeHandling, AHalfMetreDropNeitherBouncesNorBottomsOut) {
  makeBikeOnPad();
  const float travel = bike().bikeWheels.setting.Distance;
  bike().transform().setPosition(body().position() + dl::Vec3(0.0f, 0.5f, 0.0f));
  body().setVelocity(dl::Vec3(0.0f));
  steps(1);
  bool landed = false, leftAgain = false;
  float deepest = 0.0f;
  for (int i = 0; i < 150; ++i) {
    steps(1);
    const bool down = front().isGrounded() && rear().isGrounded();
    if (down) landed = true;
    if (landed && !front().isGrounded() && !rear().isGrounded()) leftAgain = true;
    deepest = std::max({deepest, front().compression(), rear().compression()});
  }
  figure("drop_05_deepest_compression_share", deepest / travel);
  EXPECT_TRUE(landed);
  EXPECT_FALSE(leftAgain) << "bounced off the ground";
  EXPECT_LT(deepest, 0.97f * travel) << "bottomed out";
  // And it comes to rest near the springs' target position.
  const float target = front().suspensionSpring.targetPosition * travel;
  EXPECT_NEAR(rear().compression(), target, 0.02f);
}

TEST_F(BikeHandling, BoostGainsAThirdMoreSpeedStraightAndPassesTheTopSpeedByAtMostASeventh) {
  // From 60 in second gear or above, 3 s with and without the boost key, nothing steering.
  const BikeTuning tuning = arcadeBikeTuning();
  telemetry::Figures f;
  telemetry::measureBoost(tuning, f);
  const float top = telemetry::measureAcceleration(tuning).topSpeed;
  figure("gain_3s_from_60_plain", f.plainGain);
  figure("gain_3s_from_60_boost", f.boostGain);
  figure("boost_yaw_rate", f.boostYawRate);
  figure("boost_over_top_share", f.boostOverTop / top);
  EXPECT_GE(f.boostGain, 1.3f * f.plainGain);
  EXPECT_LT(f.boostYawRate, 0.05f) << "rad/s: the boost turned the bike";
  EXPECT_GT(f.boostOverTop, top);
  EXPECT_LE(f.boostOverTop, 1.15f * top);
}

TEST_F(BikeHandling, InTheAirTheEngineStaysWithinItsGear) {
  // Thrown up at 80 with the brake held: the wheel stops, the engine does not stall, and it
  // does not scream when the wheel meets the ground again.
  telemetry::Figures f;
  telemetry::measureAir(arcadeBikeTuning(), f);
  figure("air_lowest_rpm", f.airLowestRpm);
  figure("landing_highest_rpm", f.landingHighestRpm);
  EXPECT_GE(f.airLowestRpm, f.idleRpm);
  EXPECT_LE(f.landingHighestRpm, arcadeBikeTuning().setting.shiftUpRPM + 100.0f);
}

TEST_F(BikeHandling, PartialThrottleScalesTheDriveInsteadOfCappingTheRevs) {
  // From the same speed, half throttle pulls about half as hard, and a light throttle keeps
  // pulling past where a rev cap would hold it.
  auto gain = [&](float throttle, double seconds) {
    makeBikeOnPad();
    EXPECT_TRUE(accelerateTo(60.0f));
    const float from = bike().speed;
    const double end = time().time() + seconds;
    while (time().time() < end - 1e-9) {
      hold(throttle);
      steps(1);
    }
    return bike().speed - from;
  };
  const float full = gain(1.0f, 1.0), half = gain(0.5f, 1.0), quarter = gain(0.25f, 1.0);
  figure("gain_1s_full", full);
  figure("gain_1s_half", half);
  figure("gain_1s_quarter", quarter);
  // At 60 the full throttle is held back by the tyre, so half of it pulls more than half as
  // hard; a quarter is under what the tyre passes.
  EXPECT_LT(quarter, 0.7f * half);
  EXPECT_LT(half, full);
  EXPECT_GT(quarter, 0.1f * full);
  // A fifth of the throttle asked a rev cap for 61 in top gear at most; scaled torque pulls on
  // until it meets the air's drag.
  const float light = gain(0.2f, 40.0);
  figure("gain_40s_throttle_02", light);
  EXPECT_GT(60.0f + light, 75.0f) << "a light throttle acts as a cruise control";
}

TEST_F(BikeHandling, ThrottleAfterBrakingKicksDownAGear) {
  makeBikeOnPad();
  ASSERT_TRUE(accelerateTo(150.0f));
  const int topGear = bike().currentGear;
  while (bike().speed > 60.0f) {
    hold(-1.0f);
    steps(1);
  }
  hold(1.0f);
  steps(25);  // half a second of throttle
  figure("gear_at_60_after_braking_from_top", bike().currentGear);
  figure("rpm_half_second_after_kickdown", bike().motorRPM);
  EXPECT_LT(bike().currentGear, topGear);
  EXPECT_GT(bike().motorRPM, bike().bikeSetting.shiftDownRPM);
}

TEST_F(BikeHandling, AKeyTapAtSpeedIsALaneChangeNotASwerve) {
  // A 0.15 s tap of the Right key: it turns the bike, less the faster it goes.
  auto turnAfterTap = [&](float speedUnits) {
    makeBikeOnPad();
    EXPECT_TRUE(accelerateTo(speedUnits));
    hold(1.0f, 0.0f);
    const dl::Vec3 before = forward();
    input().pressKey(dl::Key::RightArrow);
    steps(8);
    input().releaseKey(dl::Key::RightArrow);
    steps(100);
    const float c =
        std::clamp(glm::dot(glm::normalize(before), glm::normalize(forward())), -1.f, 1.f);
    return glm::degrees(std::acos(c));
  };
  const float slow = turnAfterTap(30.0f), fast = turnAfterTap(130.0f);
  figure("tap_turn_deg_at_30", slow);
  figure("tap_turn_deg_at_130", fast);
  EXPECT_GT(fast, 0.3f);
  EXPECT_LT(fast, 4.0f);
  EXPECT_GT(slow, fast);
}

TEST_F(BikeHandling, AKeyTapTurnsByItsLengthAndSettlesWithoutAWeave) {
  // Taps of 0.1 to 0.4 s at a steady speed: the heading answers within 0.15 s, the longer tap
  // turns further, and the yaw rate is under 0.05 rad/s for good within 0.3 s of the release (a
  // bar that followed the front tyre's own line weaved on for seconds at 120, and one that
  // followed the bike's line once let go left the tail creeping back for 0.4 s at 150).
  const BikeTuning tuning = arcadeBikeTuning();
  for (const float speed : {40.0f, 80.0f, 120.0f, 150.0f}) {
    float shorter = 0.0f;
    for (const double tap : {0.1, 0.2, 0.3, 0.4}) {
      const telemetry::SteeringTap t = telemetry::measureTap(tuning, speed, tap);
      figure("tap_" + std::to_string(static_cast<int>(speed)) + "_" +
                 std::to_string(static_cast<int>(tap * 10.0 + 0.5)) + "_turn_deg",
             t.turnDegrees);
      SCOPED_TRACE(testing::Message() << "speed " << speed << ", tap " << tap << " s");
      EXPECT_GE(t.respondSeconds, 0.0);
      EXPECT_LE(t.respondSeconds, 0.15);
      EXPECT_GE(t.settleSeconds, 0.0);
      EXPECT_LE(t.settleSeconds, 0.3) << "s of yaw after the release";
      EXPECT_GT(t.turnDegrees, shorter * 1.2f) << "degrees, against the shorter tap";
      shorter = t.turnDegrees;
    }
  }
}

TEST_F(BikeHandling, AHeldBikeDoesNotWindItsWheelUp) {
  // Throttle held through the countdown, with the bike held still (kinematic).
  makeBikeOnPad();
  body().setKinematic(true);
  hold(1.0f);
  steps(150);
  figure("held_rear_rpm", rear().rpm());
  figure("held_gear", bike().currentGear);
  EXPECT_NEAR(rear().rpm(), 0.0f, 1.0f);
  EXPECT_LE(bike().currentGear, 1);
  body().setKinematic(false);
  const dl::Vec3 from = body().position();
  steps(25);
  // Released: it pulls away from first gear, not with a wheel on the limiter.
  EXPECT_LT(glm::length(body().position() - from), 3.0f);
  EXPECT_LE(bike().currentGear, 2);
}

}  // namespace
}  // namespace game::test
