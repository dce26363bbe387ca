#pragma once
// The ride scene's controller: sets a ride up (level, look, lighting, rendering preset, cut scene,
// placement, countdown), runs the level clock and the level-end requests in its frame step, and
// owns the level end, pause and the ride's reward grants. Reachable as the static `gph` while
// the ride scene is loaded. The set-up, clock, level-end, pause and reward parts live in their
// own .cpp files next to this header.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/widgets.h"
#include "game/gameplay/best_times.h"
#include "game/gameplay/level_architechture.h"
#include "game/gameplay/reward_type.h"
#include "game/state/ride_links.h"

namespace game {

// Why a ride failed: each cause has its own dialog text.
enum class FailReason {
  Track,      // a fail zone of the track
  Declined,   // the revive was declined after a fall
  OutOfTime,  // the extra time was declined with the clock at 0
};

class GamePlayScript_Handler : public dl::Component, public RideLinks {
 public:
  dl::GameObject* rideMainCamera() const override { return mainCamera.get(); }
  dl::GameObject* rideBoostEffect() const override { return boostEffect.get(); }
  dl::GameObject* rideBike() const override { return Bikes.empty() ? nullptr : Bikes[0].get(); }
  using ObjectRef = dl::Ref<dl::GameObject>;

  // --- scene data and ride state, in the scene's order
  RewardType Videoreward = RewardType::Nos;  // reward of the video asked for last
  std::vector<ObjectRef> raceMode;           // level roots of racing mode, by level number
  std::vector<ObjectRef> diruZareMode;       // level roots of mega-ramp mode, by level number
  std::vector<ObjectRef> Bikes;              // entry 0: the ride's bike
  ObjectRef pause_dailoug;
  ObjectRef level_fail;
  ObjectRef level_fail_timeOver;  // fail dialog of pro mode
  ObjectRef loadingScreenObject;
  ObjectRef level_complete;
  ObjectRef WatchVideoDialogue_Revive;
  ObjectRef WatchVideoDialogue_Nos;
  ObjectRef WatchVideoDialogue_Time;
  ObjectRef rate_us_dialoug;
  ObjectRef gp_1, gp_2, gp_3;  // the ride buttons shown and hidden as one group
  // Carries the Camera, an AudioListener and the follow camera; its first child is the rain.
  ObjectRef mainCamera;
  ObjectRef mainCamera_Air;  // second camera of the finish and the stunts
  ObjectRef boostEffect;     // shown by the bike while boosting
  ObjectRef starCamera;      // camera of the countdown
  dl::MaterialPtr bikeMaterial;
  std::vector<dl::TexturePtr> bikeTextures;  // one per bike index
  dl::MaterialPtr riderMaterial;
  std::vector<dl::TexturePtr> riderTextures;  // one per rider index
  bool level_complete_or_fail_event = false;  // the level has ended (set once)
  // The bike has crossed the level's complete line: no catch volume offers a revive while it
  // rolls out (over the level's edge, into a gap), so the completion comes as it would.
  bool finishCrossed = false;
  bool level_complete_test = false;  // complete the level on the next frame
  bool level_fail_test = false;      // fail the level on the next frame
  bool IsGameStarted = false;        // the level clock runs
  int selectedLevel_Prefs = 0;       // level number of this ride
  static inline dl::Ref<GamePlayScript_Handler> gph;
  ObjectRef controls;  // the on-screen riding controls
  ObjectRef positionSavedText;
  ObjectRef skipbutton;
  ObjectRef boostButton;  // carries an Animation
  dl::Ref<dl::Text> boostText;
  ObjectRef latestNos;                   // boost pickup collected last
  std::vector<dl::TexturePtr> stuntMsg;  // at least 5 stunt pictures
  ObjectRef stuntUI;                     // object with the Image that shows a stunt picture
  dl::Ref<dl::Text> Coins;               // coin figure of the completion screen
  ObjectRef LevelCompleteCanvas;
  ObjectRef starsController;
  dl::Ref<dl::Text> noOfAtemts;
  dl::Ref<dl::Text> TimeText;
  float totalTime = 0.0f;  // s left on the level clock
  ObjectRef WinText, LoseText, betterText;
  ObjectRef timeTicker;               // low-time warning
  std::vector<ObjectRef> countstart;  // the four countdown pictures, in order
  dl::Ref<LevelArchitechture> currentArchitecture;
  bool isCutSceneSkipped = false;
  // Scene flow: the boost offer opens as the ride scene starts; the countdown waits for its
  // answer (and for the bike's placement), so one countdown runs. Without it the countdown
  // starts at the placement.
  bool offerBoostBeforeStart = false;
  // The "ready" dialog shown at the start: the countdown waits until it is answered.
  ObjectRef objective_dailoug;
  dl::Ref<dl::Text> failMessage;  // message line of `level_fail`, written by the cause
  // The revive offer's title and line, written by the catch zone that opens it.
  dl::Ref<dl::Text> reviveTitle, reviveMessage;
  FailReason failReason = FailReason::Track;  // set by whoever raises a fail
  // Riding time: s of game time from the end of the countdown to the level end, not counting
  // the frames that a dialog (pause, offers, and the videos they play) holds the ride.
  double ridingTime = 0.0;
  bool rideClockRuns() const;
  // What the finish made of this ride's time (set at completion), and the completion screen's
  // lines that show it.
  FinishRecord finishRecord;
  dl::Ref<dl::Text> rideTimeText;
  dl::Ref<dl::Text> bestTimeText;
  ObjectRef newBestBadge;

  // --- set-up and start
  void LightingModified();
  void VehicleIntialize();
  void SkipButtonClicked();
  void hide_all_game_play_buttons();
  void show_all_game_play_buttons();
  void disable_game_play_buttons_on_start(float disable_time);  // s of game time
  void ReadyOneTwoThreeGo();

  // --- clock, objectives and ride messages
  static std::string ToMinuteSeconds(float time);
  void AddTime(float extratime);  // s
  void Ok_dailoug_pressed();
  void Ok_dailoug_pressedSec();
  void StuntCal();
  void StuntMsg();

  // --- level end, rewards and pause
  bool completed() const { return completed_; }  // the ride ended by completing the level
  void level_complete_dailoug();
  void CompleteHandler();
  void Calculete(int coins);
  void starsCalculate();
  void level_fail_dailoug();
  void delayedTimeScaler_CompleteFail();
  void ShowInterstitialCR();
  void pause_game_play();
  void resume_game_play();
  void restart_game_play();
  void home();
  void next_button_pressed();
  void rateUSButton();
  void not_now_rate();

  // --- rewarded-video offers
  void WatchVideo_Nos_Clicked();
  void WatchVideo_Time_Clicked();
  void WatchVideo_Revive_Clicked();
  void WatchVideoForCoins();
  void RewardedVideoComplete1();
  void After_WatchVideoNos();
  void TimeReward();
  void CoinsReward();
  void SkipButton_NosDuialgue();
  void SkipButton_Time();
  void WatchVideoSkiped();
  // Shows a revive or extra-time offer. The newest dialog is in charge: an open pause dialog
  // gives way (the ride runs on behind the offer, as it does without a pause).
  void openOffer(const ObjectRef& offer);

 protected:
  void awake() override;
  void onEnable() override;
  void start() override;
  void frameStep() override;
  void onDestroy() override;

 private:
  void tellAdsWhetherRiding();
  dl::Routine loadingCover();
  dl::Routine audioListenerSchedule();
  dl::Routine countdown();
  dl::Routine showButtonsAfter(float seconds);
  dl::Routine stuntMessage();
  dl::Routine stars();
  dl::Routine freezeAfterEnd();
  dl::Routine interstitialAfterDelay();
  dl::Routine pauseSequence();
  void askForVideo();
  void openBoostOffer();
  void countDownUnlessBoostOfferOpen();  // at the placement
  void countDownAfterBoostOffer();       // the offer was answered
  void closeRewardOffers();              // a level end: no offer stays open behind its dialog
  void applyRenderingPreset();
  void applyLooks();
  void activateLevelRoot();
  void setBikeKinematic(bool kinematic);
  void setListenerOfSoundManager(bool enabled);
  void setTimeScale(float scale);
  void analyticsForMode(const char* racing, const char* diruZare) const;
  void leavePause();
  void closeDialogsForEnd();  // closes the pause dialog and undoes the pause (no click)
  bool offerOpen(const ObjectRef& offer) const;

  bool spawnonce = false;        // the bike has been placed
  bool boostOfferOpen_ = false;  // the countdown waits for the boost offer's answer
  bool completed_ = false;
  bool countdownOver_ = false;  // the riding controls came up
  void keepFinishRecord();
  bool objectiveAfterBoostOffer_ =
      false;                              // the ready dialog comes once the boost offer is answered
  int delay = 0;                          // coin-figure refreshes since the scene started
  dl::RoutineId pendingPauseFreeze_ = 0;  // the pause's freeze, cancelled by a resume
  dl::RoutineId pendingInterstitial_ = 0;  // an interstitial's wait, cancelled by a resume
  std::vector<ObjectRef> coveredByPause_;  // offers hidden by the pause, back on resume
  bool toldRiding_ = false;                // what the ad network was last told
};

}  // namespace game
