/*
 * Rides a bike down a straight street under scripted input and records how it behaves. Each run
 * builds its own Straight, whose until() holds the throttle axis and steps the engine while a
 * callback watches the bike; callbacks that return false simply sample for the whole time. The
 * lift-off and braking runs start from a speed derived from the top speed, which fastSpeed()
 * measures if the Figures do not hold it yet. Runs that miss their starting speed return early and
 * leave their figures at the defaults.
 */
#include "support/bike_telemetry.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "game/bike/bike_control.h"
#include "support/test_track.h"

namespace game::telemetry {
namespace {

constexpr float kStep = 0.02f;
constexpr float kLength = 12000.0f;  // m

// One bike at the start of the straight, resting on its wheels.
class Straight {
 public:
  // Lets the bike settle for 50 steps, one second, with the axes at zero. The clock is therefore
  // already running when a measurement begins, which is why callers subtract a start time.
  explicit Straight(const BikeTuning& tuning) {
    dl::setLogEcho(false);
    engine_->build([](dl::Engine& e) { addStraight(e, kLength, 60.0f, "street", -200.0f); });
    BikeBuild where;
    where.position = {0.0f, 0.45f, 0.0f};
    bike_ = &buildBike(*engine_, tuning, where);
    hold(0.0f);
    steps(50);
  }

  BikeControl& bike() { return *bike_; }
  dl::RigidBody& body() { return *bike_->myRigidbody; }
  dl::Input& input() { return engine_->input(); }
  double time() const { return engine_->time().time(); }
  dl::Vec3 position() const { return bike_->transform().position(); }
  // Absolute, so a veer to either side counts.
  float yawRate() { return std::fabs(body().angularVelocity().y); }

  // Also zeroes the steering axis, so changing the throttle never steers.
  void hold(float vertical) {
    input().setAxisOverride("Vertical", vertical);
    input().setAxisOverride("Horizontal", 0.0f);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i)
      engine_->step(kStep);
  }
  // Steps with `vertical` held until `stop` holds or `seconds` passed; true when it held.
  template <class Stop>
  bool until(float vertical, double seconds, Stop stop) {
    // The deadline counts as met once the clock is within a nanosecond of it.
    const double end = time() + seconds - 1e-9;
    hold(vertical);
    while (time() < end) {
      // Tested before stepping, so a condition that already holds costs no time; the final test
      // below covers the state after the last step.
      if (stop()) return true;
      steps(1);
    }
    return stop();
  }
  bool reach(float speed, double seconds = 60.0) {
    return until(1.0f, seconds, [&] { return bike_->speed >= speed; });
  }

 private:
  // Owns the engine the bike is built in; `bike_` is a plain pointer and is not freed here.
  std::unique_ptr<dl::Engine> engine_ = std::make_unique<dl::Engine>();
  BikeControl* bike_ = nullptr;
};

// 150, or a little under the top speed of a bike that cannot reach it (measured first when
// `out` does not hold it yet).
float fastSpeed(const BikeTuning& tuning, Figures& out) {
  if (out.topSpeed <= 0.0f) out.topSpeed = measureAcceleration(tuning).topSpeed;
  // A top speed of 200 gives 150, one of 120 gives 117. The margin of 3 spares the run the slow
  // creep up to the very top.
  return std::min(150.0f, out.topSpeed - 3.0f);
}

}  // namespace

Acceleration measureAcceleration(const BikeTuning& tuning, double seconds) {
  Straight s(tuning);
  Acceleration a;
  const double t0 = s.time();
  s.until(1.0f, seconds, [&] {
    const float v = s.bike().speed;
    // The negative default marks a milestone not yet reached, so just the first crossing is
    // recorded.
    if (a.zeroTo60 < 0.0 && v >= 60.0f) a.zeroTo60 = s.time() - t0;
    if (a.zeroTo100 < 0.0 && v >= 100.0f) a.zeroTo100 = s.time() - t0;
    a.topSpeed = std::max(a.topSpeed, v);
    return false;
  });
  return a;
}

void measureLiftOff(const BikeTuning& tuning, Figures& out) {
  const float from = fastSpeed(tuning, out);
  Straight s(tuning);
  if (!s.reach(from)) return;
  const dl::Vec3 p = s.position();
  const double t0 = s.time();
  if (s.until(0.0f, 300.0, [&] { return s.bike().speed <= 60.0f; })) {
    out.liftOffSeconds = s.time() - t0;
    // Straight-line distance between the two positions, not the length of the path.
    out.liftOffMetres = glm::length(s.position() - p);
  }
}

void measureBraking(const BikeTuning& tuning, Figures& out) {
  const float from = fastSpeed(tuning, out);
  Straight s(tuning);
  if (!s.reach(from)) return;
  const dl::Vec3 p = s.position();
  const double t0 = s.time();
  // Ends just above standstill, since the same axis value held from rest is what measureReverse()
  // uses.
  if (s.until(-1.0f, 60.0, [&] { return s.bike().speed < 1.0f; })) {
    out.brakeSeconds = s.time() - t0;
    out.brakeMetres = glm::length(s.position() - p);
  }
}

void measureBoost(const BikeTuning& tuning, Figures& out) {
  // From 60 in second gear or above, 3 s with and without the boost key.
  auto gain = [&](bool boost, float& yaw) {
    Straight s(tuning);
    if (!s.reach(60.0f)) return 0.0f;
    // The result is ignored: after 10 s the run goes on in whatever gear it has.
    s.until(1.0f, 10.0, [&] { return s.bike().currentGear >= 2; });
    const float v0 = s.bike().speed;
    if (boost) s.input().pressKey(dl::Key::LeftShift);
    s.until(1.0f, 3.0, [&] {
      yaw = std::max(yaw, s.yawRate());
      return false;
    });
    return s.bike().speed - v0;
  };
  float unused = 0.0f;
  out.plainGain = gain(false, unused);
  out.boostGain = gain(true, out.boostYawRate);
  // From the top speed: how far past it the boost carries the bike.
  Straight s(tuning);
  // 1000 serves as a target out of reach, which makes this 45 s of full throttle.
  s.reach(1000.0f, 45.0);
  s.input().pressKey(dl::Key::LeftShift);
  s.until(1.0f, 6.0, [&] {
    // Holds the highest speed itself, not the excess: a bike boosted from 160 to 185 gives 185.
    out.boostOverTop = std::max(out.boostOverTop, s.bike().speed);
    return false;
  });
}

void measureReverse(const BikeTuning& tuning, Figures& out) {
  Straight s(tuning);
  s.until(-1.0f, 8.0, [&] {
    out.reverseTop = std::max(out.reverseTop, s.bike().speed);
    return false;
  });
}

void measureAir(const BikeTuning& tuning, Figures& out) {
  Straight s(tuning);
  out.idleRpm = s.bike().bikeSetting.idleRPM;
  if (!s.reach(80.0f)) return;
  s.bike().transform().setPosition(s.body().position() + dl::Vec3(0.0f, 4.0f, 0.0f));
  // Starts high so that the first airborne sample replaces it.
  out.airLowestRpm = 1e9f;
  dl::WheelCollider& front = *s.bike().wheels[0].collider;
  dl::WheelCollider& rear = *s.bike().wheels[1].collider;
  // Waits until both wheels report no contact; otherwise the flight loop below, which ends at the
  // first touch, could stop at once.
  s.until(-1.0f, 1.0, [&] { return !front.isGrounded() && !rear.isGrounded(); });
  // The brake held through the flight.
  s.until(-1.0f, 5.0, [&] {
    if (front.isGrounded() || rear.isGrounded()) return true;
    out.airLowestRpm = std::min(out.airLowestRpm, s.bike().motorRPM);
    return false;
  });
  // Full throttle from the landing on, to catch the highest revs.
  s.until(1.0f, 1.5, [&] {
    out.landingHighestRpm = std::max(out.landingHighestRpm, s.bike().motorRPM);
    return false;
  });
}

SteeringTap measureTap(const BikeTuning& tuning, float speed, double tapSeconds) {
  Straight s(tuning);
  SteeringTap tap;
  if (!s.reach(speed)) return tap;
  // Steady at that speed: the throttle eased to hold it.
  auto heading = [&] {
    const dl::Vec3 f = s.bike().transform().forward();
    // 0 degrees along +z and 90 along +x. Differences are not wrapped, so the heading must stay
    // clear of 180.
    return glm::degrees(std::atan2(f.x, f.z));
  };
  // Half throttle at the target, plus 0.1 per unit of missing speed: 2 too slow gives 0.7, 5 too
  // fast shuts it.
  auto cruise = [&] { s.hold(std::clamp(0.5f + 0.1f * (speed - s.bike().speed), 0.0f, 1.0f)); };
  const float h0 = heading();
  const double pressed = s.time();
  s.input().pressKey(dl::Key::RightArrow);
  while (s.time() < pressed + tapSeconds - 1e-9) {
    cruise();
    s.steps(1);
    if (tap.respondSeconds < 0.0 && std::fabs(heading() - h0) >= 0.5f)
      tap.respondSeconds = s.time() - pressed;
  }
  s.input().releaseKey(dl::Key::RightArrow);
  const double released = s.time();
  double calmSince = released;
  while (s.time() < released + 2.0 - 1e-9) {
    cruise();
    s.steps(1);
    // The answer may come after a short tap has ended, so the check goes on here, still timed from
    // the press.
    if (tap.respondSeconds < 0.0 && std::fabs(heading() - h0) >= 0.5f)
      tap.respondSeconds = s.time() - pressed;
    // Keeps the last moment the bike was still turning. If it never turns that fast after the
    // release, the settling time is 0.
    if (s.yawRate() >= 0.05f) calmSince = s.time();
  }
  tap.settleSeconds = calmSince - released;
  tap.turnDegrees = heading() - h0;
  return tap;
}

Figures measure(const BikeTuning& tuning) {
  Figures f;
  // Comes first because the top speed stored from it saves fastSpeed() another full run.
  const Acceleration a = measureAcceleration(tuning);
  f.zeroTo60 = a.zeroTo60;
  f.zeroTo100 = a.zeroTo100;
  f.topSpeed = a.topSpeed;
  measureLiftOff(tuning, f);
  measureBraking(tuning, f);
  measureBoost(tuning, f);
  measureReverse(tuning, f);
  measureAir(tuning, f);
  return f;
}

}  // namespace game::telemetry
