// Pause and resume, and the ways out of a ride: restart, home and next level; the rate prompt.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/audio/sound_manager_script.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/state/game_constant.h"
#include "game/state/scene_numbers.h"
#include "game/state/stored_keys.h"

namespace game {
namespace {
constexpr float kPauseFreezeDelaySeconds = 0.5f;  // game time
constexpr float kFrozenTimeScale = 1e-5f;
constexpr int kLastLevelWithNext = 4;  // next from level 5 on goes to the menu

void click() {
  if (auto& sound = SoundManager_Script::_instance) sound->buttonClickSound();
}

void showTopBanner() {
  DezovAvuZaziruz::HideLargeBanner();
  DezovAvuZaziruz::ShowBannerAd(AdSize::SmartBanner, AdPosition::Top);
}
}  // namespace

void GamePlayScript_Handler::pause_game_play() {
  // A ride that has ended has its own dialog in charge; there is nothing to pause.
  if (level_complete_or_fail_event) return;
  if (auto& sound = SoundManager_Script::_instance) {
    sound->buttonClickSound();
    sound->gp_Sound_Stop();
  }
  if (timeTicker) timeTicker->setActive(false);
  hide_all_game_play_buttons();

  // A second pause replaces the pending freeze, so one resume always cancels it.
  if (pendingPauseFreeze_) stopRoutine(pendingPauseFreeze_);
  pendingPauseFreeze_ = startRoutine(pauseSequence());

  // One dialog at a time: an open offer hides behind the pause and comes back on resume.
  for (const ObjectRef* offer :
       {&WatchVideoDialogue_Revive, &WatchVideoDialogue_Time, &WatchVideoDialogue_Nos})
    if (offerOpen(*offer)) {
      (*offer)->setActive(false);
      coveredByPause_.push_back(*offer);
    }
  if (pause_dailoug) pause_dailoug->setActive(true);
  analyticsForMode("User_RacingMod_LevelPause_", "User_DiruZare_LevelPause_");
}

dl::Routine GamePlayScript_Handler::pauseSequence() {
  dl::log("Interstitial Call Sent Now Show Ad = Pause Interstitial");
  ShowInterstitialCR();
  DezovAvuZaziruz::ShowRectBanner(AdSize::MediumRectangle, AdPosition::BottomRight);
  DezovAvuZaziruz::HideBannerAd();
  co_await dl::WaitGame{kPauseFreezeDelaySeconds};
  pendingPauseFreeze_ = 0;
  setTimeScale(kFrozenTimeScale);
}

void GamePlayScript_Handler::resume_game_play() {
  if (auto& sound = SoundManager_Script::_instance) sound->buttonClickSound();
  leavePause();
  for (const ObjectRef& offer : coveredByPause_)
    if (offer) offer->setActive(true);
  coveredByPause_.clear();
}

void GamePlayScript_Handler::leavePause() {
  if (auto& sound = SoundManager_Script::_instance) sound->gp_Sound_Resume();
  show_all_game_play_buttons();
  // A resume within the pause's half second must not be followed by its freeze.
  if (pendingPauseFreeze_) {
    stopRoutine(pendingPauseFreeze_);
    pendingPauseFreeze_ = 0;
  }
  // Nor by its interstitial: the ride runs again.
  if (pendingInterstitial_) {
    stopRoutine(pendingInterstitial_);
    pendingInterstitial_ = 0;
  }
  setTimeScale(1.0f);
  showTopBanner();
  if (pause_dailoug) pause_dailoug->setActive(false);
}

void GamePlayScript_Handler::restart_game_play() {
  click();
  setTimeScale(1.0f);
  engine().loadScene(engine().activeSceneIndex());
  showTopBanner();
}

void GamePlayScript_Handler::home() {
  click();
  setTimeScale(1.0f);
  showTopBanner();
  engine().loadScene(kMenuScene);
}

void GamePlayScript_Handler::next_button_pressed() {
  setTimeScale(1.0f);
  if (auto& sound = SoundManager_Script::_instance) {
    sound->buttonClickSound();
    sound->Stop_levelFail_Or_CompleteSound();
  }
  // Pro mode has one level and no list to go on in: its next is the menu, and the stored
  // selection (the other modes' level) is left alone.
  const bool hasNext = GameConstant::selectedMode != 2 && selectedLevel_Prefs >= 1 &&
                       selectedLevel_Prefs <= kLastLevelWithNext;
  if (hasNext) {
    engine().prefs().setInt(keys::kSelectedLevel.str(), selectedLevel_Prefs + 1);
    engine().loadScene(kRideScene);
  } else {
    engine().loadScene(kMenuScene);
  }
  showTopBanner();
}

void GamePlayScript_Handler::rateUSButton() {
  click();
}

void GamePlayScript_Handler::not_now_rate() {
  click();
  if (rate_us_dialoug) rate_us_dialoug->setActive(false);
  if (level_complete) level_complete->setActive(true);
}

}  // namespace game
