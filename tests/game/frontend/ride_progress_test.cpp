// The racing HUD's progress along the track and its elapsed-time figure.
#include "game/frontend/ride_progress.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(RideProgress, ShareOfTheTrackBeforeTheNearestPoint) {
  // An L-shaped track: 30 m along +z, then 10 m along +x (40 m in all).
  const std::vector<dl::Vec3> track{{0, 0, 0}, {0, 0, 30}, {10, 0, 30}};
  struct Case {
    dl::Vec3 bike;
    float share;
  };
  const Case cases[] = {
      {{0, 0, -5}, 0.0f},    // behind the start
      {{0, 1, 0}, 0.0f},     // on the start, in the air
      {{2, 0, 15}, 0.375f},  // beside the first leg, half way along it
      {{5, 0, 31}, 0.875f},  // on the second leg
      {{10, 0, 30}, 1.0f},   // the finish
      {{30, 0, 40}, 1.0f},   // past it
  };
  for (const Case& c : cases)
    EXPECT_NEAR(progressAlong(track, c.bike), c.share, 1e-4f)
        << c.bike.x << ", " << c.bike.y << ", " << c.bike.z;
  EXPECT_EQ(progressAlong({}, {1, 2, 3}), 0.0f);
  EXPECT_EQ(progressAlong({{1, 0, 0}}, {1, 0, 0}), 0.0f);
  EXPECT_EQ(progressAlong({{1, 0, 0}, {1, 0, 0}}, {1, 0, 0}), 0.0f) << "a line of no length";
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
