#pragma once
// A bike on a small track in an engine stepped with an exact clock: one frame of 0.02 s runs
// exactly one physics step.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/bike/bike_control.h"
#include "game/scenes/bike_builder.h"
#include "support/engine_fixture.h"
#include "support/test_track.h"

namespace game::test {

inline constexpr float kStep = 0.02f;

class BikeFixture : public dl::test::EngineFixture {
 protected:
  // A straight street, the bike at its start resting on its wheels.
  // `behind` m of street lie behind the start, for reversing.
  BikeControl& makeBike(BikeTuning tuning = arcadeBikeTuning(), float trackLength = 800.0f,
                        float behind = 20.0f) {
    build([&](dl::Engine& e) { addStraight(e, trackLength, 30.0f, "street", -behind); });
    BikeBuild where;
    where.position = {0.0f, 0.4f, 0.0f};
    bike_ = &buildBike(engine, tuning, where);
    return *bike_;
  }
  static BikeTuning manualTuning() {
    BikeTuning t = arcadeBikeTuning();
    t.setting.automaticGear = false;
    return t;
  }

  BikeControl& bike() { return *bike_; }
  dl::RigidBody& body() { return *bike_->myRigidbody; }
  dl::WheelCollider& front() { return *bike_->wheels[0].collider; }
  dl::WheelCollider& rear() { return *bike_->wheels[1].collider; }
  dl::Vec3 forward() const { return bike_->transform().forward(); }

  // Physics steps (one per frame).
  void steps(int n) { stepFrames(n, kStep); }
  // Holds the throttle axis at `vertical` (-1..1) and the steering at `horizontal`.
  void hold(float vertical, float horizontal = 0.0f) {
    input().setAxisOverride("Vertical", vertical);
    input().setAxisOverride("Horizontal", horizontal);
  }
  void setForwardSpeed(float speedUnits) {
    body().setVelocity(forward() * (speedUnits / BikeControl::kSpeedFactor));
  }

  // Full throttle, steering back onto x = 0 and along +z, until `seconds` of game time passed
  // or `until` says stop.
  template <class Stop>
  void ride(double seconds, Stop until) {
    double end = time().time() + seconds - 1e-9;
    while (time().time() < end && !until()) {
      const dl::Vec3 p = bike_->transform().position();
      const dl::Vec3 f = forward();
      const float heading = std::atan2(f.x, f.z);  // radians, + to the right
      const float steer = std::clamp(-0.4f * p.x - 3.0f * heading, -1.0f, 1.0f);
      hold(1.0f, steer);
      steps(1);
    }
  }
  void ride(double seconds) {
    ride(seconds, [] { return false; });
  }

  BikeControl* bike_ = nullptr;
};

}  // namespace game::test
