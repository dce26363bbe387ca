// The bike's frame step: speed lines fading with speed, manual gear keys, handlebar, lean, wheelie
// and the upright roll of the rigid body.
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "game/bike/bike_control.h"
#include "game/bike/bike_require.h"
#include "game/bike/speed_lines.h"

namespace game {

using dl::Mathf::Clamp;
using dl::Mathf::LerpAngle;
using dl::Mathf::MoveTowards;

namespace {

constexpr float kSpeedLines = 100.0f;      // speed units above which the speed lines show
constexpr float kSpeedLinesFull = 115.0f;  // speed units where they are at full strength
constexpr float kSpeedLinesFade = 4.0f;    // share of full strength gained or lost per second

}  // namespace

void BikeControl::frameStep() {
  guarded("BikeControl", "frame step", [&] {
    const float dt = time().deltaTime();
    speedEffect(dt);
    manualGearKeys();
    bodyMotion(dt);
  });
}

void BikeControl::speedEffect(float dt) {
  dl::GameObject& effect = need(SpeedEffect, "SpeedEffect");
  // The streaks grow stronger with speed past the threshold and ease in and out over a quarter
  // of a second, so crossing it at a bump never makes them blink.
  const float target = dl::Mathf::Clamp01((speed - kSpeedLines) / (kSpeedLinesFull - kSpeedLines));
  speedLinesShown = MoveTowards(speedLinesShown, target, kSpeedLinesFade * dt);
  const bool show = speedLinesShown > 0.0f;
  if (effect.activeSelf() != show) effect.setActive(show);
  if (show) setSpeedLinesShown(effect, speedLinesShown);
}

void BikeControl::manualGearKeys() {
  if (!activeControl || bikeSetting.automaticGear) return;
  const dl::Input& in = input();
  if (in.keyDown("page up")) ShiftUp();
  if (in.keyDown("page down")) ShiftDown();
}

void BikeControl::bodyMotion(float dt) {
  const BikeSetting& s = bikeSetting;
  steer2 = LerpAngle(steer2, -(steer * s.maxSteerAngle), dt * 10.0f);
  MotorRotation =
      LerpAngle(MotorRotation, steer2 * s.maxTurn * Clamp(speed / 100.0f, 0.0f, 1.0f), dt * 5.0f);
  if (dl::GameObject* bar = s.bikeSteer.get())
    bar->transform().setLocalRotation(
        SteerRotation * dl::Euler(0.0f, need(wheels[0].collider, "front wheel").steerAngle, 0.0f));

  dl::GameObject& body = need(s.MainBody, "bikeSetting.MainBody");
  if (crash) {
    body.transform().setLocalRotation(dl::Quat{1, 0, 0, 0});
    Wheelie = 0.0f;
    return;
  }

  const float worldRoll = transform().eulerAngles().z;
  flipRotate = (worldRoll > 90.0f && worldRoll < 270.0f) ? 180.0f : 0.0f;

  // The clamp comes first, so one frame's growth may pass maxWheelie until the next frame.
  Wheelie = Clamp(Wheelie, 0.0f, s.maxWheelie);
  if (shifting)
    Wheelie += s.speedWheelie * dt / (speed / 50.0f);
  else
    Wheelie = MoveTowards(Wheelie, 0.0f, 2.0f * s.speedWheelie * dt * 1.3f);

  const float localRoll = transform().localEulerAngles().z;
  deltaRotation1 = dl::Euler(-Wheelie, 0.0f, MotorRotation + flipRotate - localRoll);
  deltaRotation2 = dl::Euler(0.0f, 0.0f, flipRotate - localRoll);
  dl::RigidBody& rb = need(myRigidbody, "rigid body");
  if (!standingUp_) rb.moveRotation(rb.rotation() * deltaRotation2);
  body.transform().setLocalRotation(deltaRotation1);
}

}  // namespace game
