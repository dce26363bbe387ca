// The bike's fixed step: input, brake lights, automatic gearbox, reverse latch, the per-wheel
// pass (bike_wheel_pass.cpp), engine speed, drive torque and steering, and the engine sound
// layers (bike_engine_sound.cpp). Later stages read what earlier ones wrote.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/math/mathf.h"
#include "game/bike/bike_control.h"
#include "game/bike/bike_require.h"

namespace game {

using dl::Mathf::Clamp;
using dl::Mathf::Lerp;
using dl::Mathf::MoveTowards;

void BikeControl::fixedStep() {
  guarded("BikeControl", "physics step", [&] {
    const float dt = engine().time().fixedDeltaTime();
    dl::RigidBody& body = need(myRigidbody, "rigid body");
    speed = glm::length(body.velocity()) * kSpeedFactor;
    setUpBody();
    readInput();
    updateBrakeLights();
    if (bikeSetting.automaticGear) automaticGearbox();
    reverseLatch();
    // The throttle asks for up to 5500 rpm, eased over about ten steps.
    wantedRPM = accel * 5500.0f * 0.1f + wantedRPM * 0.9f;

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
    steer = MoveTowards(steer, steerAmount, 0.07f);
    return;
  }
  if (controlMode == ControlMode::simple) {
    const dl::Input& in = engine().input();
    accel = 0.0f;
    shift = false;
    brake = false;
    if (crash) {
      steer = 0.0f;
      return;
    }
    steer = MoveTowards(steer, in.axis("Horizontal"), 0.1f);
    accel = in.axis("Vertical");
    brake = in.button("Jump");
    shift = in.key(dl::Key::LeftShift) || in.key(dl::Key::RightShift);
  }
}

void BikeControl::updateBrakeLights() {
  const float target = (accel < 0.0f || speed < 1.0f) ? 8.0f : 0.0f;
  for (const auto& ref : bikeLights.brakeLights) {
    dl::Light& light = need(ref, "brake light");
    light.intensity = Lerp(light.intensity, target, 0.1f);
  }
}

void BikeControl::automaticGearbox() {
  const int g = currentGear;
  if (g == 0 && accel > 0.0f) {
    // From reverse into first only near standstill.
    if (speed < 5.0f) ShiftUp();
  } else if (g == 1 && accel < 0.0f) {
    if (speed < 1.0f) ShiftDown();
  } else if (motorRPM > bikeSetting.shiftUpRPM && accel > 0.0f && speed > 10.0f && !brake) {
    ShiftUp();
  } else if (motorRPM < bikeSetting.shiftDownRPM && g >= 2) {
    ShiftDown();
  }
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
  motorRPM = motorRPM * 0.95f + std::fabs(mean * ratio) * 0.05f;
  // The limiter drops the engine back 300 rpm rather than holding it at the limit.
  if (motorRPM > kRpmLimit) motorRPM = kRpmLimiterDrop;
}

void BikeControl::driveAndSteer() {
  const int last = static_cast<int>(efficiencyTable.size()) - 1;
  const int band = Clamp(static_cast<int>(motorRPM / efficiencyTableStep), 0, last);
  const float ratio = bikeSetting.gears[static_cast<size_t>(currentGear)];
  const float torque = curTorque * ratio * efficiencyTable[static_cast<size_t>(band)];
  const bool forwardOk = speed < bikeSetting.LimitForwardSpeed && currentGear > 0;
  const bool reverseOk = speed < bikeSetting.LimitBackwardSpeed && currentGear == 0;
  // Full lock below `speed` maxSteerAngle, proportionally less above it.
  const float steerScale =
      Clamp(speed / bikeSetting.maxSteerAngle, 1.0f, bikeSetting.maxSteerAngle);

  for (WheelComponent& w : wheels) {
    dl::WheelCollider& c = need(w.collider, "physics wheel");
    if (w.drive) {
      if (std::fabs(c.rpm()) > std::fabs(wantedRPM)) {
        c.motorTorque = 0.0f;
      } else if (brake || accel == 0.0f || NeutralGear) {
        c.motorTorque = 0.0f;
      } else if (forwardOk || reverseOk) {
        // The torque builds up over steps toward ten times the step's torque.
        c.motorTorque = torque + c.motorTorque * 0.9f;
      } else {
        c.motorTorque = 0.0f;
        c.brakeTorque = 2000.0f;
      }
    }
    c.steerAngle = steer * (w.maxSteer / steerScale);
  }
}

}  // namespace game
