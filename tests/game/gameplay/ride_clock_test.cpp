// The controller's frame step: level-end requests, the pro-mode clock, time bonuses and the
// stunt message.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ride_scene.h"

namespace game::test {
namespace {

// Steps the controller frame by frame and checks the order of work inside a frame: level-end
// requests come first, then the pro clock. The clock runs on game time in mode 2 only, turns red
// with a warning below ten seconds and, once it has run out, opens an offer that stops it and
// holds the bike. Extra time or a level end closes that state. Tests set totalTime directly after
// the countdown, so they needn't wait for it to run down.
struct RideClockTest : RideFixture {
  // A pro ride whose clock is running with `seconds` left.
  void runningClock(float seconds) {
    buildAndRide({.mode = 2});
    ASSERT_TRUE(gph().IsGameStarted);
    gph().totalTime = seconds;
  }
};

TEST(ToMinuteSeconds, MinutesAndTwoDigitSeconds) {
  struct Case {
    float time;
    const char* text;
  };
  // Seconds are cut off and not rounded, so 59.9 stays at 0 : 59 and never shows 60. A slightly
  // negative time, as left by the last clock step, shows as zero.
  for (Case c : {Case{75.4f, "1 : 15"}, Case{9.99f, "0 : 09"}, Case{600.0f, "10 : 00"},
                 Case{59.9f, "0 : 59"}, Case{61.0f, "1 : 01"}, Case{70.0f, "1 : 10"},
                 Case{0.0f, "0 : 00"}, Case{-0.02f, "0 : 00"}})
    EXPECT_EQ(GamePlayScript_Handler::ToMinuteSeconds(c.time), c.text) << c.time;
}

TEST_F(RideClockTest, LastTenSecondsAreRedWithTheWarning) {
  runningClock(10.0f);
  // One step takes 10.0 to 9.984, just inside the red range, and the cut-off seconds read 09.
  stepFrames(1, 0.016f);
  EXPECT_NEAR(gph().totalTime, 9.984f, 1e-4f);
  EXPECT_EQ(gph().TimeText->text, "0 : 09");
  EXPECT_EQ(gph().TimeText->color, dl::Color::red());
  EXPECT_TRUE(gph().timeTicker->activeSelf());
}

TEST_F(RideClockTest, RunningOutOffersExtraTimeOnTheNextFrame) {
  runningClock(0.0f);
  stepFrames(1);
  EXPECT_EQ(gph().TimeText->text, "0 : 00");
  EXPECT_FALSE(gph().WatchVideoDialogue_Time->activeSelf());
  EXPECT_TRUE(gph().IsGameStarted);
  // The first frame still shows 0 : 00 with the clock running. The frame after it finds no time
  // left and opens the offer.
  stepFrames(1);
  EXPECT_TRUE(gph().WatchVideoDialogue_Time->activeSelf());
  EXPECT_FALSE(gph().timeTicker->activeSelf());
  EXPECT_FALSE(gph().IsGameStarted);
  float left = gph().totalTime;
  stepFrames(10);
  EXPECT_EQ(gph().totalTime, left) << "the clock stays stopped";
  EXPECT_FALSE(gph().level_complete_or_fail_event) << "running out is not a failure";
}

TEST_F(RideClockTest, TheBikeIsHeldWhileTheExtraTimeOfferIsOpenAndALevelEndClosesIt) {
  runningClock(0.0f);
  // Two frames are needed: one to reach zero and one to open the offer.
  stepFrames(2);
  ASSERT_TRUE(gph().WatchVideoDialogue_Time->activeSelf());
  EXPECT_TRUE(s.bikeBody->isKinematic()) << "riding on must not finish a level out of time";

  // The extra time hands the bike back.
  gph().TimeReward();
  EXPECT_FALSE(s.bikeBody->isKinematic());
  EXPECT_TRUE(gph().IsGameStarted);

  // A level end that comes anyway (the finish roll ends) leaves no offer over its screen.
  gph().totalTime = 0.0f;
  stepFrames(2);
  ASSERT_TRUE(gph().WatchVideoDialogue_Time->activeSelf());
  // Opened by hand so that the level end has both offers to close.
  gph().WatchVideoDialogue_Revive->setActive(true);
  gph().level_complete_test = true;
  stepFrames(1);
  EXPECT_TRUE(gph().LevelCompleteCanvas->activeSelf());
  EXPECT_FALSE(gph().WatchVideoDialogue_Time->activeSelf());
  EXPECT_FALSE(gph().WatchVideoDialogue_Revive->activeSelf());
}

TEST_F(RideClockTest, TheProClockShowsItsLimitFromTheStart) {
  build({.mode = 2, .timeLimit = 75.0f});
  stepFrames(1);
  EXPECT_EQ(gph().TimeText->text, "1 : 15") << "during the cut scene and the countdown";
  stepRealSeconds(1.0 + 6.3 + 0.1);
  ASSERT_TRUE(gph().IsGameStarted);
  // About 0.1 s of riding has passed since the countdown, so roughly 74.9 seconds are left and the
  // cut-off figure is 14.
  EXPECT_EQ(gph().TimeText->text, "1 : 14");
}

TEST_F(RideClockTest, AddTimeTurnsWhiteAndHidesTheWarningUntilItIsLowAgain) {
  runningClock(4.0f);
  stepFrames(1);
  ASSERT_TRUE(gph().timeTicker->activeSelf());
  // Set again because the frame above used a little of it, which makes the sum exactly 14.
  gph().totalTime = 4.0f;
  gph().AddTime(10.0f);
  EXPECT_FLOAT_EQ(gph().totalTime, 14.0f);
  EXPECT_EQ(gph().TimeText->color, dl::Color::white());
  EXPECT_FALSE(gph().timeTicker->activeSelf());
  // From 14 seconds the clock falls below ten after 4 seconds. The check comes two frames before
  // that and again one frame after.
  stepGameSeconds(4.0 - 2 * kFrame);
  EXPECT_FALSE(gph().timeTicker->activeSelf());
  stepGameSeconds(3 * kFrame);
  EXPECT_TRUE(gph().timeTicker->activeSelf());
  EXPECT_EQ(gph().TimeText->color, dl::Color::red());
}

TEST_F(RideClockTest, TheClockCountsGameTime) {
  runningClock(30.0f);
  time().setTimeScale(0.5f);
  stepRealSeconds(2.0);
  // Two real seconds at half speed are one second of game time, so 30 becomes 29.
  EXPECT_NEAR(gph().totalTime, 29.0f, 2 * kFrame);
}

TEST_F(RideClockTest, OutsideProModeTheClockTextIsNeverTouched) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    restartEngine();
    buildAndRide({.mode = mode});
    gph().totalTime = 5.0f;
    stepRealSeconds(2.0);
    EXPECT_FALSE(gph().IsGameStarted);
    // This is the text the scene was built with, so finding it here shows that the controller
    // never wrote to it.
    EXPECT_EQ(gph().TimeText->text, "scene");
    EXPECT_EQ(gph().totalTime, 5.0f);
    gph().AddTime(10.0f);  // a time pickup still adds, without starting the clock
    EXPECT_EQ(gph().totalTime, 15.0f);
    EXPECT_FALSE(gph().IsGameStarted);
  }
}

TEST_F(RideClockTest, ALevelEndRequestIsHandledBeforeTheClockStep) {
  runningClock(20.0f);
  gph().level_complete_test = true;
  stepFrames(1);
  EXPECT_FALSE(gph().level_complete_test);
  EXPECT_TRUE(gph().level_complete_or_fail_event);
  EXPECT_FALSE(gph().IsGameStarted);
  // Had the clock stepped first, the time would be one frame short of 20.
  EXPECT_EQ(gph().totalTime, 20.0f) << "no clock step in the frame of the request";
}

TEST_F(RideClockTest, AFailRequestEndsTheRide) {
  buildAndRide();
  gph().level_fail_test = true;
  stepFrames(1);
  EXPECT_FALSE(gph().level_fail_test);
  EXPECT_TRUE(gph().level_fail->activeSelf());
}

TEST_F(RideClockTest, ObjectiveOkShowsTheButtonsTwoSecondsLater) {
  buildAndRide();
  // Hidden first, so that seeing them later can only come from pressing OK.
  gph().hide_all_game_play_buttons();
  gph().Ok_dailoug_pressed();
  stepGameSeconds(2.0 - 2 * kFrame);
  EXPECT_FALSE(gph().gp_1->activeSelf());
  stepGameSeconds(3 * kFrame);
  EXPECT_TRUE(gph().gp_1->activeSelf());
  EXPECT_TRUE(gph().gp_2->activeSelf());
  EXPECT_TRUE(gph().gp_3->activeSelf());
}

TEST_F(RideClockTest, StuntMessageShowsARandomPictureForSixRealSeconds) {
  buildAndRide();
  // In slow motion six seconds of game time would take ten real seconds, so the checks below tell
  // the two clocks apart.
  time().setTimeScale(0.6f);
  gph().StuntMsg();
  auto* image = gph().stuntUI->getComponent<dl::Image>();
  EXPECT_TRUE(gph().stuntUI->activeSelf());
  auto& pics = gph().stuntMsg;
  EXPECT_NE(std::find(pics.begin(), pics.end(), image->sprite), pics.end());
  stepRealSeconds(6.0 - 2 * kFrame);
  EXPECT_TRUE(gph().stuntUI->activeSelf());
  stepRealSeconds(3 * kFrame);
  EXPECT_FALSE(gph().stuntUI->activeSelf());

  // Every one of the five pictures can be drawn.
  std::set<dl::Texture*> seen;
  // The pictures are drawn at random, so the loop goes on until all five have been seen. The limit
  // of 200 draws ends it if one never comes up.
  for (int i = 0; i < 200 && seen.size() < 5; ++i) {
    gph().StuntCal();
    seen.insert(image->sprite.get());
  }
  EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
}  // namespace game::test
