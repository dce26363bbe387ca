// The ride's rewarded-video offers: asking for a video and granting what it earned.
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/economy/coin_sum.h"
#include "game/economy/my_store_handler.h"
#include "game/gameplay/check_point_respawn.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/state/game_constant.h"

namespace game {
namespace {
constexpr int kRewardNos = 3;
constexpr float kRewardSeconds = 40.0f;
constexpr int kRewardCoins = 2000;
}  // namespace

void GamePlayScript_Handler::WatchVideo_Nos_Clicked() {
  Videoreward = RewardType::Nos;
  askForVideo();
}

void GamePlayScript_Handler::WatchVideo_Time_Clicked() {
  Videoreward = RewardType::Time;
  askForVideo();
}

void GamePlayScript_Handler::WatchVideo_Revive_Clicked() {
  Videoreward = RewardType::Revive;
  askForVideo();
}

void GamePlayScript_Handler::WatchVideoForCoins() {
  Videoreward = RewardType::Coins;
  askForVideo();
}

void GamePlayScript_Handler::askForVideo() {
  // The reward arrives in a later frame; the controller may be gone by then.
  dl::Ref<GamePlayScript_Handler> self(this);
  DezovAvuZaziruz::ShowRewardedAd([self] {
    if (self) self->RewardedVideoComplete1();
  });
}

void GamePlayScript_Handler::RewardedVideoComplete1() {
  dl::log("game play csript k lye");
  // A level end closed the ride's offers: a reward that arrives after it must not restart the
  // clock or move the bike behind the completion or fail screen. Only the coin offer lives on
  // that screen.
  if (level_complete_or_fail_event && Videoreward != RewardType::Coins) {
    dl::log("reward dropped: the level has ended");
    return;
  }
  // Read now, so the reward is the one of the video asked for last.
  switch (Videoreward) {
    case RewardType::Nos:
      After_WatchVideoNos();
      break;
    case RewardType::Time:
      TimeReward();
      break;
    case RewardType::Revive:
      if (auto& zone = CheckPoint_Respawn::gcp) zone->revive();
      break;
    case RewardType::Coins:
      CoinsReward();
      break;
  }
}

void GamePlayScript_Handler::openBoostOffer() {
  if (!offerBoostBeforeStart || !WatchVideoDialogue_Nos) return;
  WatchVideoDialogue_Nos->setActive(true);
  boostOfferOpen_ = true;
}

void GamePlayScript_Handler::countDownUnlessBoostOfferOpen() {
  if (boostOfferOpen_)
    setBikeKinematic(true);  // held at the start until the offer is answered
  else
    ReadyOneTwoThreeGo();
}

void GamePlayScript_Handler::countDownAfterBoostOffer() {
  boostOfferOpen_ = false;
  if (objectiveAfterBoostOffer_ && objective_dailoug) objective_dailoug->setActive(true);
  objectiveAfterBoostOffer_ = false;
  // Answered before the bike was placed: the placement starts the countdown.
  if (spawnonce) ReadyOneTwoThreeGo();
}

void GamePlayScript_Handler::closeRewardOffers() {
  for (ObjectRef* offer :
       {&WatchVideoDialogue_Time, &WatchVideoDialogue_Revive, &WatchVideoDialogue_Nos})
    if (*offer) (*offer)->setActive(false);
}

void GamePlayScript_Handler::After_WatchVideoNos() {
  if (WatchVideoDialogue_Nos) WatchVideoDialogue_Nos->setActive(false);
  GameConstant::nosCount = kRewardNos;
  if (boostText) boostText->text = std::to_string(GameConstant::nosCount);
  countDownAfterBoostOffer();
}

void GamePlayScript_Handler::TimeReward() {
  if (WatchVideoDialogue_Time) WatchVideoDialogue_Time->setActive(false);
  setBikeKinematic(false);  // held while the offer was open
  IsGameStarted = true;
  if (timeTicker) timeTicker->setActive(false);
  AddTime(kRewardSeconds);
}

void GamePlayScript_Handler::CoinsReward() {
  auto& wallet = MyStoreHandler::myStoreInstance;
  if (!wallet) return;
  int total = coinSum(wallet->getTotalCoins(), kRewardCoins);
  // A count-up still running would draw its smaller figure over the new balance.
  tweens().kill(this);
  if (Coins) Coins->text = std::to_string(total);
  wallet->setTotalCoins(total);
}

void GamePlayScript_Handler::SkipButton_NosDuialgue() {
  if (WatchVideoDialogue_Nos) WatchVideoDialogue_Nos->setActive(false);
  countDownAfterBoostOffer();
}

void GamePlayScript_Handler::SkipButton_Time() {
  if (WatchVideoDialogue_Time) WatchVideoDialogue_Time->setActive(false);
  failReason = FailReason::OutOfTime;
  level_fail_test = true;  // the ride fails on the next frame
}

void GamePlayScript_Handler::WatchVideoSkiped() {
  if (auto& zone = CheckPoint_Respawn::gcp) zone->SkipReward();
}

}  // namespace game

namespace game {

bool GamePlayScript_Handler::offerOpen(const ObjectRef& offer) const {
  return offer && offer->activeSelf();
}

void GamePlayScript_Handler::openOffer(const ObjectRef& offer) {
  // An ended ride has its end screen in charge; no offer opens over it.
  if (!offer || level_complete_or_fail_event) return;
  if (pause_dailoug && pause_dailoug->activeSelf()) leavePause();
  offer->setActive(true);
}

}  // namespace game
