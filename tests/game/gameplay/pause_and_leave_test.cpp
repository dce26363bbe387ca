// Pause and resume, and leaving a ride: restart, home and next level.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "ride_scene.h"

namespace game::test {
namespace {

struct PauseTest : RideFixture {
  PauseTest() {
    engine.registerScene(1, [](dl::Engine& e) { e.createObject("Menu"); });
    engine.registerScene(2, [](dl::Engine& e) { e.createObject("Ride"); });
  }
};

TEST_F(PauseTest, PauseFreezesAfterHalfASecondOfGameTime) {
  buildAndRide({.mode = 0, .selectedLevel = 2, .sound = true});
  dl::clearLog();
  gph().pause_game_play();
  EXPECT_TRUE(gph().pause_dailoug->activeSelf());
  EXPECT_FALSE(gph().gp_1->activeSelf());
  EXPECT_FALSE(s.sound->musicChannel()->isPlaying());
  EXPECT_TRUE(dl::logContains("Interstitial Call Sent Now Show Ad = Pause Interstitial"));
  EXPECT_TRUE(dl::logContains("Darud Uruvaz::ShowLargeBanner Called"));
  EXPECT_TRUE(dl::logContains("Darud Uruvaz::HideBanner Called"));
  EXPECT_TRUE(dl::logContains("Analytics: User_RacingMod_LevelPause_2"));
  stepGameSeconds(0.5 - 2 * kFrame);
  EXPECT_EQ(timeScale(), 1.0f);
  // Crosses the half second that the step above stopped two frames short of.
  stepFrames(3);
  EXPECT_FLOAT_EQ(timeScale(), 1e-5f);
  // Stepped in real time, because game time hardly moves once frozen.
  stepRealSeconds(1.0);
  EXPECT_TRUE(dl::logContains("Darud Uruvaz::InterstitialAd Called"));

  gph().resume_game_play();
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(gph().pause_dailoug->activeSelf());
  EXPECT_TRUE(gph().gp_1->activeSelf());
  EXPECT_TRUE(s.sound->musicChannel()->isPlaying());
}

TEST_F(PauseTest, ResumeWithinHalfASecondCancelsTheFreeze) {
  buildAndRide();
  gph().pause_game_play();
  stepGameSeconds(0.2);
  gph().resume_game_play();
  stepRealSeconds(2.0);
  EXPECT_EQ(timeScale(), 1.0f);

  // Twice paused, once resumed: still not frozen.
  gph().pause_game_play();
  stepGameSeconds(0.2);
  gph().pause_game_play();
  stepGameSeconds(0.2);
  // A single resume has to cancel the freezes of both pauses. If one survived, it would freeze the
  // running ride within the next two seconds.
  gph().resume_game_play();
  stepRealSeconds(2.0);
  EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(PauseTest, AResumeCancelsThePausesInterstitialSoNoAdCoversTheRunningRide) {
  buildAndRide();
  // At 0.2 s neither delayed step has happened. At 0.9 s the world is already frozen but the
  // interstitial, which comes after about a second, is still waiting.
  for (double pausedFor : {0.2, 0.9}) {  // within the freeze's half second, and after it
    SCOPED_TRACE(pausedFor);
    dl::clearLog();
    gph().pause_game_play();
    stepRealSeconds(pausedFor);
    gph().resume_game_play();
    stepRealSeconds(2.0);
    EXPECT_FALSE(dl::logContains("Darud Uruvaz::InterstitialAd Called"));
  }
  // The pause's own interstitial still comes when the pause lasts.
  gph().pause_game_play();
  stepRealSeconds(1.1);
  EXPECT_TRUE(dl::logContains("Darud Uruvaz::InterstitialAd Called"));
}

TEST_F(PauseTest, RestartReloadsTheRideAtNormalSpeed) {
  // Replaces the empty ride scene of the fixture, since the reload has to build a working
  // controller for the checks at the end.
  engine.registerScene(2, [](dl::Engine& e) {
    RideOptions o;
    buildRideScene(e, o);
  });
  engine.loadScene(2);
  stepFrames(1);
  GameConstant::respawnCount = 3;
  engine.time().setTimeScale(1e-5f);
  GamePlayScript_Handler::gph->restart_game_play();
  // The speed is back at once, before the scene loads on the next frame. Otherwise the new ride
  // would begin frozen.
  EXPECT_EQ(timeScale(), 1.0f);
  stepFrames(1);
  EXPECT_EQ(engine.activeSceneIndex(), 2);
  ASSERT_TRUE(GamePlayScript_Handler::gph);
  EXPECT_FALSE(GamePlayScript_Handler::gph->level_complete_or_fail_event);
  EXPECT_EQ(GameConstant::respawnCount, 1);
}

TEST_F(PauseTest, HomeLoadsTheMenu) {
  buildAndRide();
  engine.time().setTimeScale(1e-5f);
  dl::clearLog();
  gph().home();
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_TRUE(dl::logContains("Darud Uruvaz::ShowBanner Called"));
  stepFrames(1);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
}

TEST_F(PauseTest, NextGoesToTheFollowingLevelUpToFive) {
  for (int level : {1, 2, 3, 4, 5, 7}) {
    SCOPED_TRACE(level);
    engine_.emplace();
    engine.registerScene(1, [](dl::Engine& e) { e.createObject("Menu"); });
    engine.registerScene(2, [](dl::Engine& e) { e.createObject("Ride"); });
    buildAndRide({.selectedLevel = level});
    gph().level_complete_test = true;
    // The freeze comes three real seconds after a completion, so the button is pressed in a frozen
    // world, as a player would press it.
    stepRealSeconds(3.5);
    ASSERT_LT(timeScale(), 1e-4f);
    gph().next_button_pressed();
    EXPECT_EQ(timeScale(), 1.0f);
    stepFrames(1);
    // Level 4 leads to 5 and reloads the ride. Levels 5 and 7 have no successor, so the menu loads
    // and the selection stays as it is.
    bool advances = level <= 4;
    EXPECT_EQ(engine.activeSceneIndex(), advances ? 2 : 1);
    EXPECT_EQ(engine.prefs().getInt("Selected_level", 0), advances ? level + 1 : level);
  }
}

TEST_F(PauseTest, NextAfterTheProLevelGoesToTheMenuAndKeepsTheSelection) {
  buildAndRide({.mode = 2, .selectedLevel = 3});
  gph().level_complete_test = true;
  stepRealSeconds(3.5);
  gph().next_button_pressed();
  stepFrames(1);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  // Level 3 would move on to 4 in the test above, but here the mode alone sends the player to the
  // menu.
  EXPECT_EQ(engine.prefs().getInt("Selected_level", 0), 3);
}

}  // namespace
}  // namespace game::test
