// The riding time of a ride and the best time kept per mode, level and bike.
#include <gtest/gtest.h>

#include "engine/core/prefs.h"
#include "game/gameplay/best_times.h"
#include "ride_scene.h"

namespace game::test {
namespace {

// Checks the time helpers on their own and then the riding time that a whole ride produces. The
// plain tests feed hundredths of a second into an in-memory store, where the mode decides whether
// a lower or a higher figure wins. The fixture tests step a real ride, hold it with a dialog or a
// pause, finish it through the completion flag and compare the stored best with the time that ran.
// The stored key is built from mode, level and bike, in that order.
TEST(BestTimes, FiguresAndKeys) {
  EXPECT_EQ(hundredthsFigure(6972), "1:09.72");
  EXPECT_EQ(hundredthsFigure(5), "0:00.05");
  EXPECT_EQ(hundredthsFigure(-3), "0:00.00");
  EXPECT_EQ(toHundredths(69.724), 6972);
  // The tiny addition puts the value just above the half, 6972.5000001 hundredths, so rounding up
  // to 6973 doesn't hang on how 69.725 is held in binary.
  EXPECT_EQ(toHundredths(69.725 + 1e-9), 6973);
  EXPECT_EQ(toHundredths(-1), 0);
  EXPECT_EQ(bestTimeKey(1, 3, 2), "BEST_TIME_1_3_2");
}

TEST(BestTimes, FasterBeatsInRacingAndMoreLeftBeatsInPro) {
  dl::MemoryPrefs prefs;
  FinishRecord first = recordFinish(prefs, 0, 1, 0, 7000);
  EXPECT_TRUE(first.newBest);
  EXPECT_FALSE(first.previous);
  FinishRecord slower = recordFinish(prefs, 0, 1, 0, 7100);
  EXPECT_FALSE(slower.newBest);
  EXPECT_EQ(slower.best(), 7000);
  FinishRecord faster = recordFinish(prefs, 0, 1, 0, 6900);
  EXPECT_TRUE(faster.newBest);
  EXPECT_EQ(faster.previous, 7000);
  EXPECT_EQ(storedBest(prefs, 0, 1, 0), 6900);
  EXPECT_FALSE(storedBest(prefs, 0, 1, 1)) << "each bike keeps its own";
  EXPECT_FALSE(storedBest(prefs, 1, 1, 0)) << "each mode keeps its own";

  recordFinish(prefs, 2, 1, 0, 3000);
  EXPECT_FALSE(recordFinish(prefs, 2, 1, 0, 2000).newBest);
  // In mode 2 the figure is time left, so 4000 beats 3000 and 2000 does not.
  EXPECT_TRUE(recordFinish(prefs, 2, 1, 0, 4000).newBest);
  EXPECT_FALSE(recordFinish(prefs, 2, 1, 0, 0).newBest) << "nothing left is no record";

  recordFinish(prefs, 0, 1, 3, 6500);
  // The last argument is how many bikes to look at: 4 covers bikes 0 to 3 and finds the 6500 of
  // bike 3, while 3 stops at bike 2 and finds 6900.
  EXPECT_EQ(bestOverBikes(prefs, 0, 1, 4), 6500);
  EXPECT_EQ(bestOverBikes(prefs, 0, 1, 3), 6900);
  EXPECT_FALSE(bestOverBikes(prefs, 0, 2, 4));
}

struct RidingTimeTest : RideFixture {};

TEST_F(RidingTimeTest, DialogsAndPausesHoldTheRidingTime) {
  buildAndRide({.mode = 0, .selectedLevel = 2});
  const double atStart = gph().ridingTime;
  EXPECT_LT(atStart, 0.2) << "the countdown is not riding time";
  stepRealSeconds(2.0);
  EXPECT_NEAR(gph().ridingTime - atStart, 2.0, 0.05);

  // The revive offer (and the video it plays) holds the riding time.
  gph().openOffer(gph().WatchVideoDialogue_Revive);
  const double beforeOffer = gph().ridingTime;
  stepRealSeconds(5.0);
  EXPECT_EQ(gph().ridingTime, beforeOffer);
  gph().WatchVideoDialogue_Revive->setActive(false);

  gph().pause_game_play();
  stepRealSeconds(3.0);
  EXPECT_EQ(gph().ridingTime, beforeOffer);
  gph().resume_game_play();
  stepRealSeconds(1.0);
  EXPECT_NEAR(gph().ridingTime - beforeOffer, 1.0, 0.05);

  const double atFinish = gph().ridingTime;
  gph().level_complete_test = true;
  stepFrames(1);
  stepRealSeconds(1.0);
  // The frame that handles the completion still counts as riding, hence one kFrame on top. The
  // second stepped afterwards must add nothing.
  const int expected = toHundredths(atFinish + kFrame);
  EXPECT_EQ(gph().finishRecord.time, expected);
  EXPECT_EQ(storedBest(prefs(), 0, 2, 0), expected);
}

TEST_F(RidingTimeTest, ACompletionShowsTheTimeTheBestAndABeatenBest) {
  // A seeded best of 9999.99 seconds is sure to be beaten by a ride of about one second, so both
  // texts then show the same figure.
  prefs().setInt(bestTimeKey(0, 1, 0), 999999);
  buildAndRide({.mode = 0, .selectedLevel = 1});
  stepRealSeconds(1.0);
  gph().level_complete_test = true;
  stepFrames(1);
  EXPECT_TRUE(gph().finishRecord.newBest);
  EXPECT_TRUE(gph().newBestBadge->activeSelf());
  EXPECT_EQ(gph().rideTimeText->text, "TIME  " + hundredthsFigure(gph().finishRecord.time));
  EXPECT_EQ(gph().bestTimeText->text, "BEST  " + hundredthsFigure(gph().finishRecord.time));
}

}  // namespace
}  // namespace game::test
