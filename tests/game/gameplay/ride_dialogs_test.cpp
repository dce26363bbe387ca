// One dialog in charge at a time during a ride, and the fail dialog that says what happened.
#include <gtest/gtest.h>

#include "ride_scene.h"

namespace game::test {
namespace {

struct RideDialogsTest : RideFixture {
  // Counts the dialogs whose own active flag is set, so a test can demand exactly one. The
  // completion screen is counted by its canvas, not by level_complete.
  int openDialogs() {
    int n = 0;
    for (auto* d : {&gph().pause_dailoug, &gph().level_fail, &gph().level_fail_timeOver,
                    &gph().WatchVideoDialogue_Revive, &gph().WatchVideoDialogue_Time,
                    &gph().WatchVideoDialogue_Nos, &gph().LevelCompleteCanvas})
      n += (*d)->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(RideDialogsTest, AnOfferOpeningDuringThePauseTakesOverAndTheRideRunsBehindIt) {
  buildAndRide();
  gph().pause_game_play();
  gph().openOffer(gph().WatchVideoDialogue_Revive);  // the bike fell within the half second
  EXPECT_TRUE(gph().WatchVideoDialogue_Revive->activeSelf());
  EXPECT_EQ(openDialogs(), 1);
  // Two real seconds outlast the pause's delayed freeze, so a freeze that was still pending would
  // show up as a time scale below 1.
  stepRealSeconds(2.0);
  EXPECT_EQ(timeScale(), 1.0f) << "the pause's freeze was called off";
  EXPECT_TRUE(gph().gp_1->activeSelf());
}

TEST_F(RideDialogsTest, ThePauseHidesAnOpenOfferAndResumeBringsItBack) {
  buildAndRide();
  gph().openOffer(gph().WatchVideoDialogue_Revive);
  gph().pause_game_play();
  EXPECT_TRUE(gph().pause_dailoug->activeSelf());
  EXPECT_EQ(openDialogs(), 1);
  // Resume has to restore the offer that the pause hid; closing the pause alone would leave a
  // count of 0.
  gph().resume_game_play();
  EXPECT_TRUE(gph().WatchVideoDialogue_Revive->activeSelf()) << "the bike still hangs";
  EXPECT_EQ(openDialogs(), 1);
}

TEST_F(RideDialogsTest, ALevelEndClosesThePauseAndOffersAndNothingOpensOverIt) {
  for (bool complete : {true, false}) {
    SCOPED_TRACE(complete ? "completed" : "failed");
    restartEngine();
    buildAndRide();
    gph().openOffer(gph().WatchVideoDialogue_Revive);
    gph().pause_game_play();
    stepRealSeconds(1.0);  // frozen behind the pause
    (complete ? gph().level_complete_test : gph().level_fail_test) = true;
    stepFrames(1);
    EXPECT_FALSE(gph().pause_dailoug->activeSelf());
    // The one dialog left is the end screen itself: the completion canvas in one pass, a fail
    // dialog in the other.
    EXPECT_EQ(openDialogs(), 1);
    EXPECT_EQ(timeScale(), 1.0f) << "the end screen runs on until its own freeze";
    // An offer, a pause and a resume, which could restore the offer hidden earlier, must together
    // leave the count at 1.
    gph().openOffer(gph().WatchVideoDialogue_Revive);
    gph().pause_game_play();
    gph().resume_game_play();
    EXPECT_EQ(openDialogs(), 1);
  }
}

TEST_F(RideDialogsTest, EachFailureShowsItsOwnDialog) {
  // The message is compared only where level_fail opens, so a case with timeOver set leaves it
  // empty.
  struct Case {
    const char* name;
    int mode;
    std::function<void(GamePlayScript_Handler&)> fail;
    bool timeOver;
    const char* message;
  };
  const Case cases[] = {
      {"declined revive in pro mode with time left", 2,
       [](GamePlayScript_Handler& g) {
         g.failReason = FailReason::Declined;
         g.level_fail_dailoug();
       },
       false, "You came off the bike."},
      {"fail zone in racing mode", 0, [](GamePlayScript_Handler& g) { g.level_fail_test = true; },
       false, "You left the track."},
      {"declined extra time", 2, [](GamePlayScript_Handler& g) { g.SkipButton_Time(); }, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartEngine();
    buildAndRide({.mode = c.mode});
    // The shared scene leaves failMessage unset, so the text is added to the running scene before
    // the failure is raised.
    build([&](dl::Engine& e) { gph().failMessage = text(e, "FailMessage"); });
    c.fail(gph());
    stepFrames(1);
    // The two fail dialogs exclude each other: with timeOver true the first is expected open and
    // the second closed, otherwise the reverse.
    EXPECT_EQ(gph().level_fail_timeOver->activeSelf(), c.timeOver);
    EXPECT_EQ(gph().level_fail->activeSelf(), !c.timeOver);
    if (!c.timeOver) {
      EXPECT_EQ(gph().failMessage->text, c.message);
    }
  }
}

}  // namespace
}  // namespace game::test
