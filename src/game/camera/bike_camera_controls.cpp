// The camera's entry points: on-screen riding controls, upright reset, stunt view, police
// lights and voice lines.
#include "engine/core/device.h"
#include "engine/core/time.h"
#include "engine/math/rotation.h"
#include "game/bike/police_lights.h"
#include "game/camera/bike_camera.h"

namespace game {

namespace {

// With kStuntLength counted in game time, 0.5 s at this scale lasts 0.5 / 0.4 = 1.25 s of real
// time.
constexpr float kStuntTimeScale = 0.4f;
constexpr float kStuntLength = 0.5f;  // s of game time

}  // namespace

// The amount is stored unclamped and holds until the next write; a crash zeroes it through
// releaseControls.
void BikeCamera::BikeAccelForward(float amount) {
  if (BikeControl* bike = bikeScript_.get()) bike->accelFwd = amount;
}

void BikeCamera::BikeAccelBack(float amount) {
  if (BikeControl* bike = bikeScript_.get()) bike->accelBack = amount;
}

void BikeCamera::BikeSteer(float amount) {
  if (BikeControl* bike = bikeScript_.get()) bike->steerAmount = amount;
}

void BikeCamera::BikeHandBrake(bool HBrakeing) {
  if (BikeControl* bike = bikeScript_.get()) bike->brake = HBrakeing;
}

void BikeCamera::BikeShift(bool Shifting) {
  if (BikeControl* bike = bikeScript_.get()) bike->shift = Shifting;
}

void BikeCamera::RestBike() {
  if (restTime_ != 0.0f) return;  // at most one reset per cool-down
  // Upright at rest, facing where the camera looks: a push up strong enough to stand a heavy bike
  // would throw a light one into the air (and land it in first gear at speed).
  BikeControl* bike = bikeScript_.get();
  if (!bike || !myRigidbody_) return;
  bike->standUpright(transform().eulerAngles().y);
  restTime_ = kResetCoolDown;
}

void BikeCamera::StuntCam() {
  startRoutine(stuntSequence());
}

dl::Routine BikeCamera::stuntSequence() {
  dl::Time& time = this->time();
  time.setTimeScale(kStuntTimeScale);
  const int32_t remembered = Switch;
  Switch = 1;
  co_await dl::WaitGame{kStuntLength};
  Switch = remembered;
  time.setTimeScale(1.0f);  // exactly 1, whatever another writer set meanwhile
}

void BikeCamera::PoliceLightSwitch() {
  if (!target) return;
  auto* lights = target->getComponent<PoliceLights>();
  if (!lights) return;
  // Flips 0 to 1 and back, and only once lights are found, so a bike without them leaves the state
  // unchanged.
  PLValue_ = (PLValue_ + 1) % 2;
  lights->activeLight = PLValue_ == 1;
}

void BikeCamera::playRandom(const VoiceLines& lines) {
  if (lines.empty()) return;
  const int n = static_cast<int>(lines.size());
  if (dl::AudioSource* line = lines[static_cast<size_t>(device().randomRange(0, n))].get())
    line->play();
}

void BikeCamera::PlayPickingVoiceOvers() {
  playRandom(VoiceOversDriv.pickingPoints);
}

void BikeCamera::PlaydroppingVoiceOvers() {
  playRandom(VoiceOversDriv.droppingPoints);
}

}  // namespace game
