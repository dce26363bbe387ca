// Completion, failure and the freeze after either.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/device.h"
#include "game/gameplay/best_times.h"
#include "ride_scene.h"

namespace game::test {
namespace {

// Ends rides by raising the request flags the controller reads in its frame step, then checks what
// follows. A completion stores the level status, stars and coin reward at once, while the coin
// figure counts up over later frames. A failure shows its dialog and gives nothing. The first end
// of a ride wins, and later requests of the other kind are ignored. After either end the world is
// slowed almost to a stop, following a delay measured in real time.
struct LevelEndTest : RideFixture {
  void complete() {
    gph().level_complete_test = true;
    stepFrames(1);
  }
};

TEST_F(LevelEndTest, CompletionStoresTheStatusAndHoldsTheBike) {
  buildAndRide({.mode = 1, .selectedLevel = 3});
  // Only the change is compared, so vibrations from the start of the ride don't matter.
  int vibrations = device().vibrations;
  complete();
  EXPECT_EQ(prefs().getInt("LEVEL_STATUS_1_3", 0), 1);
  EXPECT_TRUE(GameConstant::GetLevelStatus(1, 3));
  EXPECT_TRUE(s.bikeBody->isKinematic());
  EXPECT_EQ(device().vibrations, vibrations + 1);
  EXPECT_FALSE(gph().gp_1->activeSelf());
  EXPECT_TRUE(gph().LevelCompleteCanvas->activeSelf());
  EXPECT_FALSE(gph().currentArchitecture->gameObject().activeSelf()) << "level root off";
  EXPECT_TRUE(dl::logContains("Analytics: User_Completed_DiruZare_3"));
}

TEST_F(LevelEndTest, StarsAndHeadingsFollowTheAttempts) {
  struct Case {
    int mode;
    int respawns;
    const char* heading;
    const char* attempts;
    int stars;
  };
  // Stars depend on the attempt count alone: 1 gives three, 2 gives two, and 3 or more give one.
  // The heading depends on the mode as well: two attempts show BetterText in modes 0 and 2 but
  // WinText in mode 1.
  const Case cases[] = {
      {0, 1, "WinText", "1st Attempt!!", 3},          {1, 1, "WinText", "1st Attempt!!", 3},
      {2, 1, "WinText", "1st Attempt!!", 3},          {0, 2, "BetterText", "2nd Attempts!!", 2},
      {1, 2, "WinText", "2nd Attempts!!", 2},         {2, 2, "BetterText", "2nd Attempts!!", 2},
      {0, 3, "BetterText", "Too Many Attempts!!", 1}, {1, 4, "LoseText", "Too Many Attempts!!", 1},
      {2, 3, "BetterText", "Too Many Attempts!!", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.respawns));
    restartEngine();
    buildAndRide({.mode = c.mode});
    // Set after the ride is built, because a new ride starts the count at 1 again.
    GameConstant::respawnCount = c.respawns;
    complete();
    EXPECT_TRUE(gph().starsController->activeSelf());
    // Comparing each heading's name with the expected one also proves that the other two are
    // hidden.
    for (auto* h : {gph().WinText.get(), gph().betterText.get(), gph().LoseText.get()})
      EXPECT_EQ(h->activeSelf(), h->name() == c.heading) << h->name();
    EXPECT_EQ(gph().noOfAtemts->text, c.attempts);
    ASSERT_TRUE(starFxController::myStarFxController);
    EXPECT_EQ(starFxController::myStarFxController->ea, c.stars);
  }
}

// The level card shows the most stars a level has earned: a worse finish later keeps them.
TEST_F(LevelEndTest, TheMostStarsEarnedAreKeptForTheLevelCard) {
  struct Case {
    int before, respawns, after;
  };
  // The middle case is the one that keeps the old value: four attempts earn one star, which must
  // not replace the stored two. In the last case three stars replace two.
  for (const Case& c : {Case{0, 2, 2}, Case{2, 4, 2}, Case{2, 1, 3}}) {
    SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.respawns) + " respawns");
    engine_.emplace();
    engine.prefs().setInt(starsKey(0, 2), c.before);
    buildAndRide({.mode = 0, .selectedLevel = 2});
    GameConstant::respawnCount = c.respawns;
    complete();
    EXPECT_EQ(storedStars(engine.prefs(), 0, 2), c.after);
  }
}

TEST_F(LevelEndTest, TheRewardIsStoredAtOnceWhileTheFigureCountsUp) {
  buildAndRide({.sound = true, .wallet = true, .coins = 500});
  ASSERT_TRUE(MyStoreHandler::myStoreInstance);
  complete();  // the count's first refresh runs in this frame
  // The reward is 2000, so the figure runs from 500 to 2500. After the first refresh it has moved
  // by less than 100.
  std::vector<int> figures{std::stoi(gph().Coins->text)};
  EXPECT_GT(figures[0], 500);
  EXPECT_LT(figures[0], 600);
  // The limit of 200 refreshes ends the loop if the figure never lands exactly on 2500. The checks
  // below it then fail instead of the test hanging.
  while (figures.back() != 2500 && figures.size() < 200) {
    // Leaving the screen at any moment of the count keeps the whole reward.
    EXPECT_EQ(s.wallet->getTotalCoins(), 2500) << "after " << figures.size() << " refreshes";
    EXPECT_EQ(prefs().getInt("totalCoins_Earned"), 2500);
    stepFrames(1);
    figures.push_back(std::stoi(gph().Coins->text));
  }
  EXPECT_TRUE(std::is_sorted(figures.begin(), figures.end()));
  EXPECT_EQ(figures.back(), 2500);
  // One figure is recorded per frame, so their number times the frame length is how long the count
  // took, about 1.3 seconds.
  EXPECT_NEAR(double(figures.size()) * kFrame, 1.3, 1.5 * kFrame);
  EXPECT_EQ(s.wallet->getTotalCoins(), 2500);
  stepGameSeconds(0.5);
  // The wallet was paid at the start of the count, so the end of the count must not pay it a
  // second time.
  EXPECT_EQ(s.wallet->getTotalCoins(), 2500);
}

TEST_F(LevelEndTest, ABalanceNearTheTopStopsThereInsteadOfWrapping) {
  // The balance starts 1000 below the largest 32-bit int, so a reward of 2000 would overflow by
  // 1000. Both the wallet and the figure must stop at the maximum.
  buildAndRide({.wallet = true, .coins = 2147483647 - 1000});
  complete();
  stepGameSeconds(2);
  EXPECT_EQ(s.wallet->getTotalCoins(), 2147483647);
  EXPECT_EQ(gph().Coins->text, "2147483647");
}

TEST_F(LevelEndTest, CoinSoundOnEverySeventhRefresh) {
  buildAndRide({.sound = true, .wallet = true});
  auto* effects = s.sound->effectsChannel();
  // Clears the clip after reading it, so each call reports only a sound set since the previous
  // call. Without that, the sound of refresh 7 would still be seen at refresh 8.
  auto coinSound = [&] {
    bool played = effects->clip == s.sound->coins;
    effects->clip = nullptr;
    return played;
  };
  complete();  // refresh 1
  EXPECT_FALSE(coinSound());
  for (int refresh = 2; refresh <= 21; ++refresh) {
    stepFrames(1);
    // Over these 21 refreshes the sound is due at 7, 14 and 21.
    EXPECT_EQ(coinSound(), refresh % 7 == 0) << "refresh " << refresh;
  }
}

TEST_F(LevelEndTest, WithoutAWalletOnlyTheFigureCounts) {
  buildAndRide();
  complete();
  stepGameSeconds(1.5);
  // With no wallet the count starts from zero, and nothing is written to the store.
  EXPECT_EQ(gph().Coins->text, "2000");
  EXPECT_FALSE(prefs().hasKey("totalCoins_Earned"));
}

TEST_F(LevelEndTest, RatePromptOpensOncePerInstallAfterLevelFour) {
  buildAndRide({.mode = 0, .selectedLevel = 4});
  complete();
  EXPECT_TRUE(gph().rate_us_dialoug->activeSelf());
  EXPECT_EQ(prefs().getInt("rateDialoug_show", 0), 1);
  gph().not_now_rate();
  EXPECT_FALSE(gph().rate_us_dialoug->activeSelf());
  EXPECT_TRUE(gph().level_complete->activeSelf());

  // Same install (the store is kept), another mode: no prompt.
  auto stored = prefs().values();
  // The values are copied out first, since the restarted engine begins with a store of its own.
  restartEngine();
  // This works only while the stored values are ints, as std::get throws for a variant holding
  // another type.
  for (auto& [k, v] : stored)
    prefs().setInt(k, std::get<int32_t>(v));
  buildAndRide({.mode = 1, .selectedLevel = 4});
  // Opened by hand beforehand, so the check below shows that the completion closes it and not
  // merely that it stayed closed.
  gph().rate_us_dialoug->setActive(true);
  complete();
  EXPECT_FALSE(gph().rate_us_dialoug->activeSelf());
}

TEST_F(LevelEndTest, NoRatePromptAfterOtherLevels) {
  buildAndRide({.selectedLevel = 3});
  complete();
  EXPECT_FALSE(gph().rate_us_dialoug->activeSelf());
  EXPECT_FALSE(prefs().hasKey("rateDialoug_show"));
}

TEST_F(LevelEndTest, AFailRequestAfterACompletionIsIgnored) {
  buildAndRide({.sound = true});
  complete();
  gph().level_fail_test = true;
  stepFrames(1);
  // The flag goes through the frame step and this call goes straight to the dialog, so both ways
  // into a failure are tried.
  gph().level_fail_dailoug();
  EXPECT_FALSE(gph().level_fail->activeSelf());
  EXPECT_EQ(s.sound->resultChannel()->clip, s.sound->levelComplete);
  EXPECT_TRUE(gph().LevelCompleteCanvas->activeSelf());
}

TEST_F(LevelEndTest, FailureShowsTheDialogOfTheModeAndGivesNothing) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    restartEngine();
    // Starts each mode with an empty log, so a line from an earlier mode can't satisfy the
    // analytics checks.
    dl::clearLog();
    buildAndRide({.mode = mode, .selectedLevel = 1, .sound = true, .wallet = true, .coins = 100});
    // Switched on first, so that finding it off later proves the failure did it.
    s.sound->setListenerEnabled(true);
    gph().level_fail_test = true;  // a fail zone of the track
    stepFrames(1);
    EXPECT_FALSE(gph().level_fail_timeOver->activeSelf()) << "the clock did not run out";
    EXPECT_TRUE(gph().level_fail->activeSelf());
    EXPECT_FALSE(gph().currentArchitecture->gameObject().activeSelf());
    EXPECT_EQ(s.sound->resultChannel()->clip, s.sound->levelFail);
    EXPECT_FALSE(s.sound->musicChannel()->isPlaying());
    EXPECT_FALSE(s.sound->getComponent<dl::AudioListener>()->enabled());
    EXPECT_FALSE(gph().gp_2->activeSelf());
    EXPECT_FALSE(GameConstant::GetLevelStatus(mode, 1));
    EXPECT_EQ(s.wallet->getTotalCoins(), 100);
    EXPECT_EQ(dl::logContains("Analytics: User_Failed_Racing_1"), mode == 0);
    EXPECT_EQ(dl::logContains("Analytics: User_Failed_DiruZare_1"), mode == 1);
    gph().level_complete_dailoug();  // too late: the ride has ended
    EXPECT_FALSE(gph().LevelCompleteCanvas->activeSelf());
  }
}

TEST_F(LevelEndTest, CompletionFreezesThreeRealSecondsLaterWithAdsRequested) {
  buildAndRide();
  time().setTimeScale(0.6f);  // a stunt slow motion must not stretch the waits
  complete();
  dl::clearLog();
  // At a scale of 0.6, three seconds of game time would take five real seconds. Stopping two
  // frames short and then stepping three shows that the wait follows real time.
  stepRealSeconds(3.0 - 2 * kFrame);
  EXPECT_FALSE(dl::logContains("Darud Uruvaz::ShowLargeBanner Called"));
  EXPECT_EQ(timeScale(), 0.6f);
  stepRealSeconds(3 * kFrame);
  // The freeze is a tiny scale and not zero. Real-time waits carry on through it, which is how the
  // interstitial still comes a second later.
  EXPECT_FLOAT_EQ(timeScale(), 1e-5f);
  EXPECT_TRUE(dl::logContains("Darud Uruvaz::HideBanner Called"));
  EXPECT_TRUE(dl::logContains("Darud Uruvaz::ShowLargeBanner Called"));
  EXPECT_FALSE(dl::logContains("Darud Uruvaz::InterstitialAd Called"));
  stepRealSeconds(1.0);
  EXPECT_TRUE(dl::logContains("Darud Uruvaz::InterstitialAd Called"));
}

TEST_F(LevelEndTest, FailureFreezesOneRealSecondLater) {
  buildAndRide();
  gph().level_fail_test = true;
  stepFrames(1);
  stepRealSeconds(1.0 - 2 * kFrame);
  EXPECT_EQ(timeScale(), 1.0f);
  stepRealSeconds(3 * kFrame);
  EXPECT_FLOAT_EQ(timeScale(), 1e-5f);
}

}  // namespace
}  // namespace game::test
