// The ride's offers around its start and its end: the boost offer before the one countdown, and
// a level end that closes every offer and drops a reward arriving after it.
#include <gtest/gtest.h>

#include "ride_scene.h"

namespace game::test {
namespace {

using RideOffersTest = RideFixture;

TEST_F(RideOffersTest, TheCountdownWaitsForTheBoostOfferAndRunsOnce) {
  struct Case {
    const char* name;
    double answerAt;  // s of real time after the scene starts
    bool watched;
  } cases[] = {{"declined before the bike is placed", 0.5, false},
               {"declined after", 3.0, false},
               {"watched after", 3.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartEngine();
    GameConstant::ResetForNewRun();
    build();
    gph().offerBoostBeforeStart = true;
    stepRealSeconds(c.answerAt);
    ASSERT_TRUE(gph().WatchVideoDialogue_Nos->activeSelf());
    if (c.answerAt > 1.0) {
      EXPECT_TRUE(s.bikeBody->isKinematic()) << "held while the offer is open";
    }
    if (c.watched) {
      gph().Videoreward = RewardType::Nos;
      gph().RewardedVideoComplete1();
    } else {
      gph().SkipButton_NosDuialgue();
    }
    EXPECT_FALSE(gph().WatchVideoDialogue_Nos->activeSelf());
    // One countdown of 6.3 s, from the placement (1 s) or from the answer, whichever is later.
    double start = std::max(1.0, c.answerAt);
    stepRealSeconds(start + 6.3 - c.answerAt - 3 * kFrame);
    EXPECT_TRUE(s.bikeBody->isKinematic());
    stepRealSeconds(4 * kFrame);
    EXPECT_FALSE(s.bikeBody->isKinematic());
    EXPECT_EQ(GameConstant::nosCount, c.watched ? 3 : 1);
    stepRealSeconds(8);
    EXPECT_FALSE(s.bikeBody->isKinematic()) << "no second countdown holds the bike again";
  }
}

TEST_F(RideOffersTest, ALevelEndClosesTheOffersAndDropsALateReward) {
  buildAndRide({.mode = 2, .wallet = true, .coins = 2500});
  gph().WatchVideoDialogue_Time->setActive(true);
  gph().WatchVideoDialogue_Revive->setActive(true);
  gph().WatchVideo_Time_Clicked();  // the video plays on while the level ends
  gph().level_complete_test = true;
  stepFrames(1);
  EXPECT_FALSE(gph().WatchVideoDialogue_Time->activeSelf());
  EXPECT_FALSE(gph().WatchVideoDialogue_Revive->activeSelf());
  float clock = gph().totalTime;
  gph().RewardedVideoComplete1();  // the late time reward
  EXPECT_FALSE(gph().IsGameStarted) << "the clock stays stopped on the completion screen";
  EXPECT_FLOAT_EQ(gph().totalTime, clock);
  EXPECT_TRUE(dl::logContains("reward dropped: the level has ended"));

  // The completion screen's own offer still pays.
  stepRealSeconds(2);  // the count-up is over
  int before = s.wallet->getTotalCoins();
  gph().WatchVideoForCoins();
  gph().RewardedVideoComplete1();
  EXPECT_EQ(s.wallet->getTotalCoins(), before + 2000);
}

}  // namespace
}  // namespace game::test
