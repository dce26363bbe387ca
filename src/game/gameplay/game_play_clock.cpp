// The controller's frame step (level-end requests, then the pro-mode clock), the time bonus,
// the objective dialog's buttons and the stunt message.
#include <cmath>
#include <string>

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/widgets.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/audio/sound_manager_script.h"
#include "game/gameplay/game_play_script_handler.h"

namespace game {
namespace {
constexpr float kLowTimeSeconds = 10.0f;  // the clock turns red below this
constexpr float kButtonsAfterObjective = 2.0f;
constexpr float kStuntMessageSeconds = 6.0f;  // real time
constexpr int kStuntPictures = 5;

void click() {
  if (auto& sound = SoundManager_Script::_instance) sound->buttonClickSound();
}
}  // namespace

bool GamePlayScript_Handler::rideClockRuns() const {
  if (!countdownOver_ || level_complete_or_fail_event) return false;
  for (const ObjectRef* d : {&pause_dailoug, &WatchVideoDialogue_Revive, &WatchVideoDialogue_Time,
                             &WatchVideoDialogue_Nos})
    if (offerOpen(*d)) return false;
  return true;
}

void GamePlayScript_Handler::tellAdsWhetherRiding() {
  const bool paused = pause_dailoug && pause_dailoug->activeSelf();
  const bool riding = IsGameStarted && !paused && !level_complete_or_fail_event;
  if (riding == toldRiding_) return;
  toldRiding_ = riding;
  DezovAvuZaziruz::SetRideRunning(riding);
}

void GamePlayScript_Handler::onDestroy() {
  if (toldRiding_) DezovAvuZaziruz::SetRideRunning(false);
  toldRiding_ = false;
}

void GamePlayScript_Handler::frameStep() {
  tellAdsWhetherRiding();
  // The frame in which the finish was crossed still counts: the level end comes below.
  if (rideClockRuns()) ridingTime += time().deltaTime();
  // Requests first: a level end stops the clock before this frame's clock step.
  if (level_complete_test) {
    level_complete_test = false;
    level_complete_dailoug();
  }
  if (level_fail_test) {
    level_fail_test = false;
    level_fail_dailoug();
  }
  if (!IsGameStarted) return;

  if (totalTime >= 0.0f) {
    totalTime -= time().deltaTime();
    if (TimeText) TimeText->text = ToMinuteSeconds(totalTime);
    if (totalTime < kLowTimeSeconds) {
      if (TimeText) TimeText->color = dl::Color::red();
      if (timeTicker) timeTicker->setActive(true);
    }
  } else {
    // Ran out on the previous frame: offer extra time instead of failing. The bike is held
    // while the offer is open, so riding on cannot finish a level whose time is up.
    openOffer(WatchVideoDialogue_Time);
    setBikeKinematic(true);
    if (timeTicker) timeTicker->setActive(false);
    IsGameStarted = false;
  }
}

std::string GamePlayScript_Handler::ToMinuteSeconds(float time) {
  int minutes = static_cast<int>(time / 60.0f);
  int seconds = static_cast<int>(std::fmod(time, 60.0f));
  return std::to_string(minutes) + (seconds <= 9 ? " : 0" : " : ") + std::to_string(seconds);
}

void GamePlayScript_Handler::AddTime(float extratime) {
  totalTime += extratime;
  if (TimeText) TimeText->color = dl::Color::white();
  if (timeTicker) timeTicker->setActive(false);
}

void GamePlayScript_Handler::Ok_dailoug_pressed() {
  click();
  disable_game_play_buttons_on_start(kButtonsAfterObjective);
}

void GamePlayScript_Handler::Ok_dailoug_pressedSec() {
  click();
}

void GamePlayScript_Handler::StuntCal() {
  StuntMsg();
}

void GamePlayScript_Handler::StuntMsg() {
  startRoutine(stuntMessage());
}

dl::Routine GamePlayScript_Handler::stuntMessage() {
  int i = device().randomRange(0, kStuntPictures);
  if (stuntUI) {
    stuntUI->setActive(true);
    if (auto* image = stuntUI->getComponent<dl::Image>()) {
      if (i < static_cast<int>(stuntMsg.size())) {
        image->sprite = stuntMsg[static_cast<size_t>(i)];
        image->setNativeSize();
      } else {
        dl::logWarning("stunt picture " + std::to_string(i) + " is missing");
      }
    }
  }
  // Two messages close together share the image: the first one's end hides it.
  co_await dl::WaitReal{kStuntMessageSeconds};
  if (stuntUI) stuntUI->setActive(false);
}

}  // namespace game
