// The bike's fixed step: input, brake lights, automatic gearbox, reverse latch, the per-wheel
// pass (bike_wheel_pass.cpp), engine speed, drive torque and steering, and the engine sound
// layers (bike_engine_sound.cpp). Later stages read what earlier ones wrote.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "game/bike/bike_control.h"
#include "game/bike/bike_require.h"

namespace game {

using dl::Mathf::Clamp;
using dl::Mathf::Lerp;
using dl::Mathf::MoveTowards;

namespace {

// A kick-down only when the lower gear stays this share below the up-shift revs.
constexpr float kKickDownHeadroom = 0.9f;
// Speeds (m/s) over which the steering turns from the plain lock to the slip-angle steering.
constexpr float kAssistFrom = 3.0f;
constexpr float kAssistFull = 8.0f;
constexpr float kTwoPi = 6.28318530718f;
// In the air the drive wheel may turn at most this much faster than the bike moves.
constexpr float kAirSpinMargin = 1.05f;
// A drive wheel whose tyre runs this much faster than the ground (m/s), past its peak slip,
// spins; the drive then asks this share of the sliding grip so the wheel slows back down.
constexpr float kSpinSlideSpeed = 1.0f;
constexpr float kSpinGripShare = 0.5f;
// The bike counts as on its side when its up axis is further than 60 degrees from world up.
constexpr float kStuckTiltCos = 0.5f;
constexpr float kStuckSpeed = 3.0f;    // speed units: barely moving
constexpr float kUprightLift = 0.1f;   // m above its resting height the bike is stood up again
constexpr float kUprightProbe = 1.5f;  // m above and below the bike the ground is looked for
// With the steering let go, the bar steers this share of the bike's line of travel: a little
// past it, so the slip angle a tap leaves unwinds within about a tenth of a second.
constexpr float kLetGoLead = 1.3f;
// Share over the rear tyre's part of the sideways pull in a turn that the drive leaves it.
constexpr float kTurnGripMargin = 1.3f;

}  // namespace

void BikeControl::fixedStep() {
  guarded("BikeControl", "physics step", [&] {
    const float dt = time().fixedDeltaTime();
    dl::RigidBody& body = need(myRigidbody, "rigid body");
    speed = glm::length(body.velocity()) * kSpeedFactor;
    standingUp_ = false;
    setUpBody();
    watchForStuck(dt);
    airDrag();
    readInput();
    updateBrakeLights();
    if (bikeSetting.automaticGear) automaticGearbox();
    reverseLatch();
    // The throttle asks for up to 5500 rpm, eased over about ten steps.
    wantedRPM = accel * bikeconst::kWantedRpmPerThrottle * bikeconst::kWantedRpmEase +
                wantedRPM * (1.0f - bikeconst::kWantedRpmEase);

    float sampleSum = 0.0f;
    int sampleCount = 0;
    for (int i = 0; i < 2; ++i)
      wheelPass(i, dt, sampleSum, sampleCount);

    engineSpeed(sampleSum, sampleCount);
    driveAndSteer();
    engineSound();
  });
}

void BikeControl::setUpBody() {
  dl::RigidBody& body = *myRigidbody;
  if (crash) {
    body.setConstraints(dl::kConstraintsNone);
    body.setCenterOfMass({0.0f, 0.0f, 0.0f});
  } else {
    // Roll is driven by the frame step, so the solver must not roll the bike.
    body.setConstraints(dl::kFreezeRotationZ);
    body.setCenterOfMass(bikeSetting.shiftCentre);
  }
}

void BikeControl::watchForStuck(float dt) {
  // On its side, standing on one wheel or wedged with a wheel off the ground while barely moving:
  // nothing the rider can do rides it out, so after a few seconds the bike stands itself up.
  // Not while the rider is thrown (the rider's rest puts it back) or while the bike is held.
  dl::RigidBody& body = *myRigidbody;
  const dl::WheelCollider* front = wheels[0].collider.get();
  const dl::WheelCollider* rear = wheels[1].collider.get();
  const bool tilted = glm::dot(transform().up(), dl::kVecUp) < kStuckTiltCos;
  const bool onBothWheels = front && rear && front->isGrounded() && rear->isGrounded();
  const bool stuck = tilted || (!onBothWheels && speed < kStuckSpeed);
  if (crash || body.isKinematic() || !stuck) {
    stuckFor_ = 0.0f;
    return;
  }
  stuckFor_ += dt;
  if (stuckFor_ >= kStuckSeconds) standUpright(groundHeading());
}

float BikeControl::groundHeading() const {
  // Nose up (on the rear wheel) or down, the forward axis says little; the up axis then lies
  // along the ground, pointing back for a bike on its rear wheel.
  dl::Vec3 f = transform().forward();
  f.y = 0.0f;
  if (glm::length(f) < 0.3f) {
    const dl::Vec3 up = transform().up();
    const float noseUp = glm::dot(transform().forward(), dl::kVecUp) > 0.0f ? -1.0f : 1.0f;
    f = dl::Vec3(up.x, 0.0f, up.z) * noseUp;
  }
  if (glm::length(f) < 1e-3f) return transform().eulerAngles().y;
  return glm::degrees(std::atan2(f.x, f.z));
}

void BikeControl::standUpright(float yaw) {
  if (!myRigidbody) return;
  dl::RigidBody& body = *myRigidbody;
  // On the ground below, at the height the axles rest at (the bike's own colliders aside).
  dl::Vec3 at = transform().position();
  const unsigned others = ~(1u << (gameObject().layer() & 31));
  const float wheelRadius = wheels[1].collider ? wheels[1].collider->radius : 0.3f;
  if (auto hit = system<dl::PhysicsWorld>().raycast(at + dl::Vec3(0.0f, kUprightProbe, 0.0f),
                                                    -dl::kVecUp, 2.0f * kUprightProbe, others))
    at.y = hit->point.y + wheelRadius + kUprightLift;
  else
    at.y += kUprightLift;
  transform().setPositionAndRotation(at, dl::Euler(0.0f, yaw, 0.0f));
  body.setVelocity(dl::Vec3(0.0f));
  body.setAngularVelocity(dl::Vec3(0.0f));
  Wheelie = 0.0f;
  stuckFor_ = 0.0f;
  standingUp_ = true;  // the frame step must not roll it back before the physics step
}

void BikeControl::airDrag() {
  const float area = bikeSetting.dragArea;
  if (area <= 0.0f || crash) return;
  dl::RigidBody& body = *myRigidbody;
  const dl::Vec3 v = body.velocity();
  body.addForce(-0.5f * bikeconst::kAirDensity * area * glm::length(v) * v);
}

namespace {

// The steering keys held: -1 left, 1 right, 0 none (or both).
float steeringKeys(const dl::Input& in) {
  const bool right = in.key(dl::Key::RightArrow) || in.key(dl::Key::D);
  const bool left = in.key(dl::Key::LeftArrow) || in.key(dl::Key::A);
  return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

}  // namespace

void BikeControl::readInput() {
  if (!activeControl) {
    accel = 0.0f;
    steer = 0.0f;
    shift = false;
    brake = false;
    return;
  }
  if (controlMode == ControlMode::touch) {
    // brake and shift keep what the on-screen controls wrote.
    accel = accelFwd != 0.0f ? accelFwd : accelBack;
    steer = MoveTowards(steer, steerAmount, bikeconst::kTouchSteerRate);
    return;
  }
  if (controlMode == ControlMode::simple) {
    const dl::Input& in = input();
    accel = 0.0f;
    shift = false;
    brake = false;
    if (crash) {
      steer = 0.0f;
      return;
    }
    const SteeringHands hands{steeringKeys(in), in.axisRaw("Horizontal")};
    steer = MoveTowards(steer, steeringTarget(hands), steeringRate(in, hands));
    accel = in.axis("Vertical");
    brake = in.button("Jump");
    shift = in.key(dl::Key::LeftShift) || in.key(dl::Key::RightShift);
  }
}

float BikeControl::steeringTarget(const SteeringHands& hands) const {
  // Keys are all or nothing: the faster the bike, the less of the bar a held key asks for, so a
  // tap at speed is a lane change rather than a swerve. A stick steers as far as it is pushed.
  // No key held: the stick alone (the raw axis, without the keys' eased fall-back, which would
  // keep the bar turning for a moment after a key is let go).
  if (hands.keys == 0.0f) return hands.stick;
  const float t = speed / std::max(bikeSetting.fastSteerSpeed, 1.0f);
  return hands.keys * Lerp(1.0f, bikeSetting.fastSteerKey, t);
}

float BikeControl::steeringRate(const dl::Input& in, const SteeringHands& hands) const {
  // Let go (no key, the stick centred), the bar comes back at once, as a rider's hands do, so
  // the turn ends with the tap instead of running on while the bar eases back.
  if (hands.keys == 0.0f && hands.stick == 0.0f) return bikeconst::kSteerRate;
  // And the slower the bar turns: gently for a key, a little less so for a stick.
  const bool keys = hands.keys != 0.0f || in.axis("Horizontal") == 0.0f;
  return Lerp(bikeconst::kSteerRate,
              keys ? bikeSetting.fastSteerRate : bikeconst::kStickFastSteerRate,
              speed / std::max(bikeSetting.fastSteerSpeed, 1.0f));
}

void BikeControl::updateBrakeLights() {
  const float target = (accel < 0.0f || speed < 1.0f) ? bikeconst::kBrakeLightOn : 0.0f;
  for (const auto& ref : bikeLights.brakeLights) {
    dl::Light& light = need(ref, "brake light");
    light.intensity = Lerp(light.intensity, target, bikeconst::kBrakeLightEase);
  }
}

void BikeControl::automaticGearbox() {
  const int g = currentGear;
  // In the air the gear is held: a wheel braked or spun up off the ground says nothing about the
  // road speed, and a gear picked from it would stall or scream on landing.
  if (g >= 1 && !rearOnGround()) return;
  if (g == 0 && accel > 0.0f) {
    // From reverse into first only near standstill.
    if (speed < 5.0f) ShiftUp();
  } else if (g == 1 && accel < 0.0f) {
    if (speed < 1.0f) ShiftDown();
  } else if (motorRPM > bikeSetting.shiftUpRPM && accel > 0.0f && speed > 10.0f && !brake) {
    ShiftUp();
  } else if (motorRPM < bikeSetting.shiftDownRPM && g >= 2) {
    ShiftDown();
  } else if (wantsKickDown()) {
    ShiftDown();
  }
}

float BikeControl::roadRpm() const {
  const float r = std::max(wheels[1].collider ? wheels[1].collider->radius : 0.3f, 0.05f);
  return speed / kSpeedFactor / (kTwoPi * r) * 60.0f;
}

bool BikeControl::rearOnGround() const {
  const dl::WheelCollider* rear = wheels[1].collider.get();
  return !rear || crash || rear->isGrounded();
}

bool BikeControl::wantsKickDown() const {
  // Throttle on at low revs in a tall gear (after braking, say): drop a gear, as long as the
  // lower one does not rev past the up-shift point (which would shift straight back).
  const BikeSetting& s = bikeSetting;
  const int g = currentGear;
  if (s.kickDownRPM <= 0.0f || accel <= 0.0f || brake || g < 2) return false;
  if (!rearOnGround()) return false;
  // From the road speed, not the wheel's spin: a wheel just braked or just landed turns slower
  // than the bike goes, and a gear picked from it would scream a moment later.
  const float wheelRpm = roadRpm();
  const float now = wheelRpm * s.gears[static_cast<size_t>(g)];
  const float lower = wheelRpm * s.gears[static_cast<size_t>(g - 1)];
  return now < s.kickDownRPM && lower < kKickDownHeadroom * s.shiftUpRPM;
}

void BikeControl::reverseLatch() {
  if (speed < 1.0f) Backward = true;
  if (currentGear == 0 && Backward) {
    // In reverse, pulling back drives and pushing forward brakes.
    if (speed < bikeSetting.gears[0] * -10.0f) accel = -accel;
  } else {
    Backward = false;
  }
}

void BikeControl::engineSpeed(float sampleSum, int sampleCount) {
  const float mean = sampleCount > 0 ? sampleSum / static_cast<float>(sampleCount) : 0.0f;
  const float ratio = bikeSetting.gears[static_cast<size_t>(currentGear)];
  driveRPM = std::fabs(mean * ratio);
  motorRPM = motorRPM * 0.95f + driveRPM * 0.05f;
  // In the air the engine stays within its gear's range whatever the wheel does (the wheel
  // sample follows the road speed there, see the wheel pass), so it neither stalls nor screams
  // when the wheel meets the ground again.
  if (!rearOnGround() && currentGear >= 1)
    motorRPM = Clamp(motorRPM, bikeSetting.idleRPM, bikeSetting.shiftUpRPM);
  // The limiter drops the engine back 300 rpm rather than holding it at the limit.
  if (motorRPM > kRpmLimit) motorRPM = kRpmLimiterDrop;
}

void BikeControl::driveAndSteer() {
  const int last = static_cast<int>(efficiencyTable.size()) - 1;
  const int band = Clamp(static_cast<int>(motorRPM / efficiencyTableStep), 0, last);
  const float ratio = bikeSetting.gears[static_cast<size_t>(currentGear)];
  // The throttle scales the torque (a half-open throttle pulls half as hard), and the torque
  // eases toward it over a few steps.
  const float throttle = Clamp(accel, 0.0f, 1.0f);
  const float torque = curTorque * ratio * efficiencyTable[static_cast<size_t>(band)] * throttle;
  const bool forwardOk = speed < bikeSetting.LimitForwardSpeed && currentGear > 0;
  const bool reverseOk = speed < bikeSetting.LimitBackwardSpeed && currentGear == 0;
  // Full lock below `speed` maxSteerAngle, proportionally less above it.
  const float steerScale =
      Clamp(speed / bikeSetting.maxSteerAngle, 1.0f, bikeSetting.maxSteerAngle);

  for (WheelComponent& w : wheels) {
    dl::WheelCollider& c = need(w.collider, "physics wheel");
    if (w.drive) {
      if (brake || throttle == 0.0f || NeutralGear) {
        c.motorTorque = 0.0f;
      } else if (forwardOk || reverseOk) {
        c.motorTorque += (torque - c.motorTorque) * bikeconst::kDriveTorqueEase;
        const float limit = tractionLimit(c);
        c.motorTorque = Clamp(c.motorTorque, -limit, limit);
      } else {
        c.motorTorque = 0.0f;
        c.brakeTorque = bikeconst::kOverSpeedBrake;
      }
    }
    c.steerAngle = steerAngleFor(w, c, steer * (w.maxSteer / steerScale), w.maxSteer / steerScale);
  }
}

}  // namespace game

namespace game {

float BikeControl::steerAngleFor(const WheelComponent& w, const dl::WheelCollider& c, float plain,
                                 float lock) const {
  // At speed the bar steers relative to where the tyre travels, not to where the bike points:
  // the input asks for a slip angle up to the one at which the tyre gives cornerGrip of its
  // peak (on the curve's first piece f = 2t − t², so t = 1 − √(1 − cornerGrip)). A tyre cannot
  // be asked for more than it has, and while the bike slides the bar follows the slide (the
  // rider's countersteer), so a slide is caught instead of spinning the bike round.
  const BikeSetting& s = bikeSetting;
  // With the handbrake on, the rider asks for a slide: the plain lock, no help.
  if (s.cornerGrip <= 0.0f || w.maxSteer == 0.0f || brake) return plain;
  const float grip = std::min(s.cornerGrip, 1.0f);
  const float alpha =
      glm::degrees(c.sidewaysFriction.extremumSlip * (1.0f - std::sqrt(1.0f - grip)));
  // Where the bike travels, degrees right of its heading, from its motion now (on the ground and
  // in the air alike, so it lands pointing along the flight, not at full lock). The line of
  // travel at the bike's centre rather than at the front tyre: the tyre's own line swings with
  // the yaw rate, and a bar that followed it would leave the front tyre nothing to hold a swing
  // with, so a tap at speed would weave on for seconds. Taken from the centre, a yaw swing meets
  // the front tyre's grip and dies out within a few tenths of a second.
  const dl::Vec3 v = myRigidbody->velocity();
  const float travel = glm::degrees(std::atan2(glm::dot(v, transform().right()),
                                               std::max(glm::dot(v, transform().forward()), 0.1f)));
  // The rider's input turns the bike only with the rear wheel down: a front wheel that lands
  // first, or one in the air, just follows the line of travel.
  const dl::WheelCollider* rear = wheels[1].collider.get();
  const bool rearDown = rear && rear->isGrounded();
  const float ask = rearDown ? steer * alpha : 0.0f;
  // Let go (the bar back at the centre), the rider leads the line of travel a little: the
  // front tyre then pulls the nose back into line along with the rear. With the bar on the line
  // the rear alone would drag the tail round, and slowly at speed, where its grip turns the bike
  // less for each degree of slip: the heading would creep on for 0.4 s after a tap at 150. Only
  // on the ground and only with the hands off: a held key or stick steers as before.
  const float follow = rearDown && steer == 0.0f ? kLetGoLead : 1.0f;
  const float assisted = Clamp(follow * travel + ask, -lock, lock);
  // Walking pace: the slip angle says little, the plain lock steers.
  const float blend =
      Clamp((speed / kSpeedFactor - kAssistFrom) / (kAssistFull - kAssistFrom), 0.0f, 1.0f);
  return Lerp(plain, assisted, blend);
}

float BikeControl::tractionLimit(const dl::WheelCollider& rear) const {
  // On the ground: tractionGrip of what the tyre can pass, μ·N·r. In the air: nothing that would
  // spin the wheel past the speed the bike moves at, so it lands rolling, not spinning.
  const BikeSetting& s = bikeSetting;
  if (s.tractionGrip <= 0.0f) return std::numeric_limits<float>::max();
  const float surface = std::fabs(rear.rpm()) * kTwoPi / 60.0f * rear.radius;  // m/s
  const float ground = speed / kSpeedFactor;                                   // m/s
  dl::WheelHit hit;
  if (!rear.getGroundHit(hit))
    return surface > ground * kAirSpinMargin ? 0.0f : std::numeric_limits<float>::max();
  // What the tyre passes: its peak grip while it rolls, and under its sliding grip once it
  // spins, so a spinning wheel comes back to the road at once. The rear's stiffness may be above
  // the plain one while the grip eases in after a start; the plain one counts here.
  const dl::WheelFrictionCurve& fwd = rear.forwardFriction;
  const float stiffness = std::min(fwd.stiffness, s.stiffness);
  const bool spinning =
      surface - ground > kSpinSlideSpeed && std::fabs(hit.forwardSlip) > fwd.extremumSlip;
  const float mu = spinning ? kSpinGripShare * fwd.asymptoteValue * stiffness
                            : std::max(fwd.extremumValue, fwd.asymptoteValue) * stiffness;
  // A tyre already sliding sideways has less to give forward (the friction ellipse): back off
  // as the slip angle nears the sideways peak, so the rear never steps out under power.
  const float peak = std::max(rear.sidewaysFriction.extremumSlip, 1e-3f);
  const float side = std::min(std::fabs(hit.sidewaysSlip) / peak, 1.0f);
  // And in a turn the rear tyre holds its share of the bike's sideways pull (m·v·yaw rate,
  // shared by the wheels) before it drives: with kTurnGripMargin to spare, so a bike turning hard
  // under full throttle runs wide and slows instead of stepping out.
  const float budget = mu * hit.force;
  const float turning = kTurnGripMargin * 0.5f * myRigidbody->mass() *
                        std::fabs(glm::dot(myRigidbody->velocity(), transform().forward()) *
                                  glm::dot(myRigidbody->angularVelocity(), transform().up()));
  const float left = std::sqrt(std::max(0.0f, budget * budget - turning * turning));
  return s.tractionGrip * left * rear.radius * std::sqrt(1.0f - side * side);
}

}  // namespace game
