// The racing HUD's progress along the track and its elapsed-time figure.
#include "game/frontend/ride_progress.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(RideProgress, CountsTheLineRiddenUpToTheFinish) {
  // An L-shaped line: 30 m along +z, then 20 m along +x, with the finish line across the second
  // leg 10 m in (40 m from the start); the line runs on 10 m past it.
  const std::vector<dl::Vec3> track{{0, 0, 0}, {0, 0, 30}, {20, 0, 30}};
  const std::vector<dl::Vec3> finish{{10, 0, 25}, {11, 0, 25}, {10, 0, 35}, {11, 0, 35}};
  struct Step {
    dl::Vec3 bike;
    float share;
    const char* what;
  };
  const Step ride[] = {
      {{0, 0, -5}, 0.0f, "behind the start"},
      {{3, 9, 15}, 0.375f, "beside the first leg in the air, half way along it"},
      {{40, 0, -40}, 0.375f, "lost in a field: nothing gained"},
      {{-20, 0, 30}, 0.375f, "off the line near the bend: too far to count"},
      {{0, 0, 10}, 0.375f, "back on the line behind the best: the bar does not fall"},
      {{5, 0, 31}, 0.875f, "on the second leg"},
      {{10, 0, 30}, 1.0f, "at the finish line"},
      {{19, 0, 30}, 1.0f, "on the run-out past it"},
  };
  LineProgress progress(track, finish);
  EXPECT_FLOAT_EQ(progress.finishDistance(), 40.0f);
  for (const Step& s : ride)
    EXPECT_NEAR(progress.update(s.bike), s.share, 1e-4f) << s.what;

  // A long line whose far end passes close to the start: riding near that end counts only
  // once the rider has come within reach of it along the line.
  const std::vector<dl::Vec3> loop{{0, 0, 0}, {0, 0, 200}, {20, 0, 200}, {20, 0, 0}};
  LineProgress lap(loop, {});
  EXPECT_NEAR(lap.update({18, 0, 10}), 0.0f, 1e-4f) << "the later leg is out of reach";
  EXPECT_NEAR(lap.update({0, 0, 100}), 0.0f, 1e-4f) << "a jump along the line past the reach";
  EXPECT_NEAR(lap.update({0, 0, 60}), 60.0f / 420.0f, 1e-4f);

  EXPECT_EQ(LineProgress({}, {}).share(), 0.0f);
  EXPECT_EQ(LineProgress({{1, 0, 0}}, {}).share(), 0.0f);
  EXPECT_EQ(LineProgress({{1, 0, 0}, {1, 5, 0}}, {}).share(), 0.0f) << "a line of no length";
}

TEST(RideProgress, ElapsedFigureShowsMinutesSecondsAndTenths) {
  EXPECT_EQ(elapsedFigure(0), "0:00.0");
  EXPECT_EQ(elapsedFigure(9.96f), "0:09.9");
  EXPECT_EQ(elapsedFigure(61.25f), "1:01.2");
  EXPECT_EQ(elapsedFigure(600), "10:00.0");
  EXPECT_EQ(elapsedFigure(-3), "0:00.0");
}

}  // namespace
}  // namespace game
