// The level end: completion (status, stars, coin count-up), failure, and the freeze that follows
// either with its interstitial and rectangle banner.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/audio/sound_manager_script.h"
#include "game/bike/bike_control.h"
#include "game/economy/coin_sum.h"
#include "game/economy/my_store_handler.h"
#include "game/gameplay/best_times.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"
#include "game/ui/star_fx_controller.h"

namespace game {
namespace {
constexpr int kCoinsPerLevel = 2000;
constexpr float kCountUpSeconds = 1.3f;  // game time
constexpr int kCoinSoundEvery = 7;       // refreshes of the coin figure
constexpr int kRatePromptLevel = 4;
constexpr float kStarsToFreezeSeconds = 2.0f;      // real time
constexpr float kFreezeDelaySeconds = 1.0f;        // real time
constexpr float kInterstitialDelaySeconds = 1.0f;  // real time
// Not 0: a frozen ride still advances by a hair, so nothing that divides by the frame time breaks.
constexpr float kFrozenTimeScale = 1e-5f;

constexpr const char* kTrackText = "You left the track.";
constexpr const char* kDeclinedText = "You came off the bike.";

void setActive(const dl::Ref<dl::GameObject>& object, bool on) {
  if (object) object->setActive(on);
}
}  // namespace

void GamePlayScript_Handler::closeDialogsForEnd() {
  // The end screen is the one dialog in charge: no pause or offer stays open over or under it.
  closeRewardOffers();
  coveredByPause_.clear();
  if (pause_dailoug && pause_dailoug->activeSelf()) setTimeScale(1.0f);  // the end freezes later
  if (pendingPauseFreeze_) {
    stopRoutine(pendingPauseFreeze_);
    pendingPauseFreeze_ = 0;
  }
  setActive(pause_dailoug, false);
}

void GamePlayScript_Handler::level_complete_dailoug() {
  if (level_complete_or_fail_event) return;
  IsGameStarted = false;
  level_complete_or_fail_event = true;
  completed_ = true;
  setActive(timeTicker, false);
  closeDialogsForEnd();

  // The player's own levels open nothing and pay nothing: a level of one's own making is no way
  // to the shipped levels or to coins.
  const bool own = GameConstant::isPlayerLevel(selectedLevel_Prefs);
  if (!own) GameConstant::SetLevelStatus(GameConstant::selectedMode, selectedLevel_Prefs);
  keepFinishRecord();

  setBikeKinematic(true);
  if (!Bikes.empty() && Bikes[0])
    if (auto* bike = Bikes[0]->getComponent<BikeControl>())
      if (bike->bikeSounds.LowEngine) bike->bikeSounds.LowEngine->setEnabled(false);

  engine().device().vibrate();
  if (auto& sound = SoundManager_Script::_instance) {
    sound->gp_Sound_Stop();
    sound->levelFail_Or_CompleteSound(sound->levelComplete);
  }
  hide_all_game_play_buttons();

  // Once per install, after the first completion of level 4 in any mode.
  dl::Prefs& prefs = engine().prefs();
  if (prefs.getInt(keys::kSelectedLevel.str(), keys::kSelectedLevel.fallback) == kRatePromptLevel &&
      prefs.getInt(keys::kRateDialogShown.str(), keys::kRateDialogShown.fallback) != 1) {
    prefs.setInt(keys::kRateDialogShown.str(), 1);
    setActive(rate_us_dialoug, true);
  } else {
    setActive(rate_us_dialoug, false);
  }

  analyticsForMode("User_Completed_Racing_", "User_Completed_DiruZare_");
  CompleteHandler();
}

void GamePlayScript_Handler::keepFinishRecord() {
  const int mode = GameConstant::selectedMode;
  // Pro rides run against their clock: what is kept is the time left on it.
  const int time = toHundredths(moreIsBetter(mode) ? double(totalTime) : ridingTime);
  finishRecord =
      recordFinish(engine().prefs(), mode, selectedLevel_Prefs, GameConstant::vehicleNo, time);
  const char* caption = moreIsBetter(mode) ? "TIME LEFT  " : "TIME  ";
  if (rideTimeText) rideTimeText->text = caption + hundredthsFigure(finishRecord.time);
  if (bestTimeText) bestTimeText->text = "BEST  " + hundredthsFigure(finishRecord.best());
  setActive(newBestBadge, finishRecord.newBest && finishRecord.previous.has_value());
}

void GamePlayScript_Handler::CompleteHandler() {
  setActive(LevelCompleteCanvas, true);
  setListenerOfSoundManager(false);
  if (currentArchitecture) currentArchitecture->gameObject().setActive(false);

  auto& wallet = MyStoreHandler::myStoreInstance;
  int start = wallet ? wallet->getTotalCoins() : 0;
  const int reward = GameConstant::isPlayerLevel(selectedLevel_Prefs) ? 0 : kCoinsPerLevel;
  // The reward is stored at once; the count-up only animates the figure, so leaving the
  // screen early loses nothing.
  if (wallet) wallet->setTotalCoins(coinSum(start, reward));
  engine()
      .tweens()
      .tweenInt([this](int coins) { Calculete(coins); }, start, coinSum(start, reward),
                kCountUpSeconds)
      .owner(*this)
      .target(this);
  starsCalculate();
}

void GamePlayScript_Handler::Calculete(int coins) {
  ++delay;
  if (delay % kCoinSoundEvery == 0)
    if (auto& sound = SoundManager_Script::_instance) sound->CoinAddupSound();
  if (Coins) Coins->text = std::to_string(coins);
}

void GamePlayScript_Handler::starsCalculate() {
  startRoutine(stars());
}

dl::Routine GamePlayScript_Handler::stars() {
  setActive(starsController, true);
  bool megaRamp = GameConstant::selectedMode == 1;
  int earned;
  const char* attempts;
  if (GameConstant::respawnCount <= 1) {
    setActive(WinText, true);
    attempts = "1st Attempt!!";
    earned = 3;
  } else if (GameConstant::respawnCount == 2) {
    setActive(megaRamp ? WinText : betterText, true);
    attempts = "2nd Attempts!!";
    earned = 2;
  } else {
    setActive(megaRamp ? LoseText : betterText, true);
    attempts = "Too Many Attempts!!";
    earned = 1;
  }
  if (noOfAtemts) noOfAtemts->text = attempts;
  if (auto& starRow = starFxController::myStarFxController) starRow->ea = earned;
  recordStars(engine().prefs(), GameConstant::selectedMode, selectedLevel_Prefs, earned);

  co_await dl::WaitReal{kStarsToFreezeSeconds};
  delayedTimeScaler_CompleteFail();
}

void GamePlayScript_Handler::level_fail_dailoug() {
  if (level_complete_or_fail_event) return;
  IsGameStarted = false;
  setActive(timeTicker, false);
  level_complete_or_fail_event = true;
  closeDialogsForEnd();

  if (auto& sound = SoundManager_Script::_instance) {
    sound->gp_Sound_Stop();
    sound->levelFail_Or_CompleteSound(sound->levelFail);
  }
  hide_all_game_play_buttons();
  engine().device().vibrate();
  // Only a clock that ran out is a time-over; every other failure says what happened.
  if (failReason == FailReason::OutOfTime) {
    setActive(level_fail_timeOver, true);
  } else {
    if (failMessage)
      failMessage->text = failReason == FailReason::Declined ? kDeclinedText : kTrackText;
    setActive(level_fail, true);
  }
  if (currentArchitecture) currentArchitecture->gameObject().setActive(false);
  analyticsForMode("User_Failed_Racing_", "User_Failed_DiruZare_");
  setListenerOfSoundManager(false);
  delayedTimeScaler_CompleteFail();
}

void GamePlayScript_Handler::delayedTimeScaler_CompleteFail() {
  startRoutine(freezeAfterEnd());
}

dl::Routine GamePlayScript_Handler::freezeAfterEnd() {
  co_await dl::WaitReal{kFreezeDelaySeconds};
  ShowInterstitialCR();
  DezovAvuZaziruz::HideBannerAd();
  DezovAvuZaziruz::ShowRectBanner(AdSize::MediumRectangle, AdPosition::BottomRight);
  setTimeScale(kFrozenTimeScale);
}

void GamePlayScript_Handler::ShowInterstitialCR() {
  // One interstitial waits at a time; a resume cancels it (leavePause).
  if (pendingInterstitial_) stopRoutine(pendingInterstitial_);
  pendingInterstitial_ = startRoutine(interstitialAfterDelay());
}

dl::Routine GamePlayScript_Handler::interstitialAfterDelay() {
  co_await dl::WaitReal{kInterstitialDelaySeconds};
  pendingInterstitial_ = 0;
  // A full-screen ad never opens over a ride that runs: only over a pause or an ended ride.
  const bool paused = pause_dailoug && pause_dailoug->activeSelf();
  if (paused || level_complete_or_fail_event) DezovAvuZaziruz::ShowInterstitialAd();
}

}  // namespace game
