#include "game/gameplay/finish_line_handler.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/audio/sound_manager_script.h"
#include "game/bike/bike_control.h"
#include "game/camera/bike_camera.h"
#include "game/camera/gravitycamera_handler.h"
#include "game/gameplay/game_play_script_handler.h"

namespace game {
namespace {
constexpr float kCompleteAfterSeconds = 4.0f;  // real time, rolling towards the finish camera
constexpr float kFailAfterSeconds = 1.0f;      // game time
constexpr float kBoostPickup = 40.0f;          // boost bar, 100 is full
constexpr float kBoostButtonSeconds = 2.0f;    // game time
constexpr float kTimePickupSeconds = 10.0f;
constexpr float kStuntTimeScale = 0.6f;
constexpr float kStuntSeconds = 1.2f;  // real time
// Time scale regained per second of real time after a stunt: 0.6 -> 1 in about 0.8 s.
constexpr float kStuntRecoveryRate = 0.5f;
constexpr float kGravityExitSeconds = 6.0f;  // real time
constexpr float kCrowdVolume = 0.1f;
constexpr float kCameraHeightAngle = 50.0f;  // degrees
constexpr float kCameraNormalAngle = 10.0f;

GamePlayScript_Handler* controller() {
  return GamePlayScript_Handler::gph.get();
}

BikeControl* bike() {
  auto* gph = controller();
  if (!gph || gph->Bikes.empty() || !gph->Bikes[0]) return nullptr;
  return gph->Bikes[0]->getComponent<BikeControl>();
}

void setActive(const dl::Ref<dl::GameObject>& object, bool on) {
  if (object) object->setActive(on);
}

// Completion and fail requests cancel each other: the one raised last stands until the
// controller's next frame step, which ends the ride only once.
void request(bool complete) {
  if (auto* gph = controller()) {
    gph->level_complete_test = complete;
    gph->level_fail_test = !complete;
    if (!complete) gph->failReason = FailReason::Track;
  }
}
}  // namespace

void FinishLineHandler::onTriggerEnter(dl::Collider& other) {
  dl::GameObject& volume = other.gameObject();
  const std::string& tag = volume.tag();
  auto* gph = controller();

  if (tag == kLevelComplete) {
    startRoutine(LevelCompleteHandler());
  } else if (tag == kLevelFail) {
    startRoutine(LevelFailHandler());
  } else if (tag == kNosPickUp) {
    if (gph) gph->latestNos = &volume;
    startRoutine(nosAnimHandler());
    if (auto* b = bike()) b->addBoost(kBoostPickup);
    volume.setActive(false);
  } else if (tag == kStunt) {
    startRoutine(StuntEffect());
    if (gph) gph->StuntMsg();
  } else if (tag == kTimePick) {
    if (gph) gph->AddTime(kTimePickupSeconds);
    volume.setActive(false);
  } else if (tag == kGravity) {
    if (auto* body = getComponent<dl::RigidBody>()) body->setUseGravity(false);
    dl::log(gameObject().name());
    if (auto* zone = volume.getComponent<GravitycameraHandler>())
      setActive(zone->gravitycamera, true);
    else
      dl::logWarning("gravity zone " + volume.name() + " has no GravitycameraHandler");
    if (auto* force = getComponent<dl::ConstantForce>()) force->setEnabled(true);
  } else if (tag == kFinishTrigger) {
    finishLineSound();
  } else if (tag == kDoor) {
    dl::Transform* parent = volume.transform().parent();
    if (auto* anim = parent ? parent->gameObject().getComponent<dl::Animation>() : nullptr)
      anim->setEnabled(true);
    else
      dl::logWarning("door " + volume.name() + " has no animation on its parent");
  } else if (tag == kCameraHeight) {
    setCameraAngle(kCameraHeightAngle);
  }
}

void FinishLineHandler::onTriggerExit(dl::Collider& other) {
  const std::string& tag = other.gameObject().tag();
  if (tag == kGravity) {
    if (auto* force = getComponent<dl::ConstantForce>()) force->setEnabled(false);
    startRoutine(GravityHandler());
  } else if (tag == kCameraHeight) {
    setCameraAngle(kCameraNormalAngle);
  }
}

void FinishLineHandler::setCameraAngle(float degrees) {
  auto* gph = controller();
  if (!gph || !gph->mainCamera) return;
  if (auto* camera = gph->mainCamera->getComponent<BikeCamera>()) camera->Angle = degrees;
}

dl::Routine FinishLineHandler::LevelCompleteHandler() {
  if (auto* gph = controller()) {
    gph->finishCrossed = true;
    gph->IsGameStarted = false;
    setActive(gph->controls, false);
    setActive(gph->mainCamera_Air, true);
  }
  co_await dl::WaitReal{kCompleteAfterSeconds};
  if (auto* b = bike()) b->TurnOffSounds();
  request(true);
}

dl::Routine FinishLineHandler::LevelFailHandler() {
  co_await dl::WaitGame{kFailAfterSeconds};
  request(false);
}

dl::Routine FinishLineHandler::nosAnimHandler() {
  auto animation = []() -> dl::Animation* {
    auto* gph = controller();
    return gph && gph->boostButton ? gph->boostButton->getComponent<dl::Animation>() : nullptr;
  };
  if (auto* a = animation()) a->setEnabled(true);
  co_await dl::WaitGame{kBoostButtonSeconds};
  if (auto* a = animation()) a->setEnabled(false);
}

dl::Routine FinishLineHandler::StuntEffect() {
  dl::Time& time = this->time();
  if (auto* gph = controller()) setActive(gph->mainCamera_Air, true);
  time.setTimeScale(kStuntTimeScale);
  co_await dl::WaitReal{kStuntSeconds};
  if (auto* gph = controller()) setActive(gph->mainCamera_Air, false);
  // Back to full speed in real time. Not clamped: the last step may end a little above 1,
  // until another writer sets the scale. Any other writer (the pause's or the level end's
  // freeze, the stunt view) takes over: the recovery stops rather than run the ride on
  // behind a frozen screen.
  float written = kStuntTimeScale;
  while (time.timeScale() < 1.0f && time.timeScale() == written) {
    written = time.timeScale() + kStuntRecoveryRate * time.unscaledDeltaTime();
    time.setTimeScale(written);
    co_await dl::NextFrame{};
  }
}

dl::Routine FinishLineHandler::GravityHandler() {
  // Gravity stays off and the zone's camera stays on: the ride ends 6 s after the zone.
  co_await dl::WaitReal{kGravityExitSeconds};
  request(true);
}

void FinishLineHandler::finishLineSound() {
  auto& sound = SoundManager_Script::_instance;
  if (!sound) return;
  // The crowd replaces the ride music on the music channel.
  sound->Crowd_Sound(sound->crowd, kCrowdVolume);
  sound->setListenerEnabled(true);
  if (dl::AudioSource* music = sound->musicChannel()) music->loop = true;
}

}  // namespace game
