// What the ride's rewarded videos grant, and declining the offers.
#include <gtest/gtest.h>

#include "ride_scene.h"

namespace game::test {
namespace {

using RideRewardsTest = RideFixture;

TEST_F(RideRewardsTest, RewardFollowsTheVideoAskedForLast) {
  buildAndRide({.mode = 2, .wallet = true, .coins = 2500});
  // Both requests write the same Videoreward field, so the coin request replaces the time request
  // and the finished video pays coins: 2500 + 2000 = 4500.
  gph().WatchVideo_Time_Clicked();
  gph().WatchVideoForCoins();
  EXPECT_EQ(gph().Videoreward, RewardType::Coins);
  gph().RewardedVideoComplete1();
  EXPECT_TRUE(dl::logContains("game play csript k lye"));
  EXPECT_EQ(s.wallet->getTotalCoins(), 4500);
  EXPECT_EQ(gph().Coins->text, "4500");
}

TEST_F(RideRewardsTest, CoinRewardNearTheTopStopsThere) {
  // The balance starts 10 below the largest 32-bit int; adding 2000 would overflow, so the sum is
  // expected to stop at 2147483647.
  buildAndRide({.mode = 2, .wallet = true, .coins = 2147483647 - 10});
  gph().WatchVideoForCoins();
  gph().RewardedVideoComplete1();
  EXPECT_EQ(s.wallet->getTotalCoins(), 2147483647);
}

TEST_F(RideRewardsTest, ExtraTimeRestartsTheClockWithFortySeconds) {
  buildAndRide({.mode = 2});
  // Putting the clock just below zero saves running 120 s, and the remainder shows that the reward
  // adds to it: -0.02 + 40 = 39.98.
  gph().totalTime = -0.02f;
  stepFrames(1);  // the offer opens
  ASSERT_TRUE(gph().WatchVideoDialogue_Time->activeSelf());
  gph().Videoreward = RewardType::Time;
  gph().RewardedVideoComplete1();
  EXPECT_FALSE(gph().WatchVideoDialogue_Time->activeSelf());
  EXPECT_TRUE(gph().IsGameStarted);
  EXPECT_NEAR(gph().totalTime, 39.98f, 1e-4f);
  stepFrames(1);
  // The text cuts the fraction off: a frame after 39.98 it reads 39, where rounding would give 40.
  EXPECT_EQ(gph().TimeText->text, "0 : 39");
  EXPECT_EQ(gph().TimeText->color, dl::Color::white());
}

TEST_F(RideRewardsTest, DecliningExtraTimeFailsOnTheNextFrame) {
  buildAndRide({.mode = 2});
  gph().WatchVideoDialogue_Time->setActive(true);
  gph().SkipButton_Time();
  EXPECT_FALSE(gph().WatchVideoDialogue_Time->activeSelf());
  EXPECT_FALSE(gph().level_fail_timeOver->activeSelf());
  stepFrames(1);
  EXPECT_TRUE(gph().level_fail_timeOver->activeSelf());
}

TEST_F(RideRewardsTest, BoostRewardAndItsDeclineBothRunTheCountdownAgain) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched);
    restartEngine();
    // GameConstant's counters are static and outlive the engine, so without this the boosts
    // granted in the first pass would carry into the second.
    GameConstant::ResetForNewRun();
    buildAndRide();
    gph().boostText->text = "1";
    gph().WatchVideoDialogue_Nos->setActive(true);
    if (watched)
      gph().After_WatchVideoNos();
    else
      gph().SkipButton_NosDuialgue();
    EXPECT_FALSE(gph().WatchVideoDialogue_Nos->activeSelf());
    EXPECT_EQ(gph().boostText->text, watched ? "3" : "1");
    EXPECT_EQ(GameConstant::nosCount, watched ? 3 : 1);
    EXPECT_TRUE(s.bikeBody->isKinematic());
    // The bike is checked two frames before 6.3 s and one frame after it, which pins the release
    // to the full countdown.
    stepRealSeconds(6.3 - 2 * kFrame);
    EXPECT_TRUE(s.bikeBody->isKinematic());
    stepRealSeconds(3 * kFrame);
    EXPECT_FALSE(s.bikeBody->isKinematic());
  }
}

TEST_F(RideRewardsTest, AskingForAVideoWithoutOneLeavesTheOfferOpen) {
  buildAndRide();
  gph().WatchVideoDialogue_Revive->setActive(true);
  gph().WatchVideo_Revive_Clicked();
  stepFrames(3);
  EXPECT_EQ(gph().Videoreward, RewardType::Revive);
  EXPECT_TRUE(gph().WatchVideoDialogue_Revive->activeSelf());
  // With no video there is no reward: Videoreward names the request, but respawnCount stays at its
  // starting value of 1.
  EXPECT_EQ(GameConstant::respawnCount, 1);
}

}  // namespace
}  // namespace game::test
