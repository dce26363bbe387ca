// The engine as heard: its note over the rev range, a gear change heard at once, the air
// heard as the throttle (no stall, no scream on landing), the limiter's stutter.
#include "game/audio/engine_note.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

constexpr float kStep = 0.02f;

TEST(EngineNote, TheNoteSpansABigSinglesRangeAndRisesFasterThanTheRevs) {
  EXPECT_FLOAT_EQ(EngineNote::noteHz(0.0f), EngineNote::kIdleHz);
  EXPECT_NEAR(EngineNote::noteHz(EngineNote::kTopRpm), EngineNote::kTopHz, 1.0f);
  float last = 0.0f;
  for (float rpm = 0.0f; rpm <= 5600.0f; rpm += 100.0f) {
    const float hz = EngineNote::noteHz(rpm);
    EXPECT_GT(hz, last) << rpm;
    EXPECT_GE(hz, 60.0f);
    EXPECT_LE(hz, 260.0f);
    last = hz;
  }
  // Where the gearbox shifts up, a change that drops the revs by a quarter drops the note by
  // more than a quarter.
  for (float rpm : {3200.0f, 4000.0f, 4800.0f})
    EXPECT_LT(EngineNote::noteHz(0.75f * rpm), 0.75f * EngineNote::noteHz(rpm)) << rpm;
}

TEST(EngineNote, OnTheGroundAGearChangeIsHeardWithinATenthOfASecond) {
  EngineNote e;
  for (int i = 0; i < 50; ++i)
    e.step(kStep, 4000.0f, true, 5500.0f);
  EXPECT_NEAR(e.rpm(), 4000.0f, 1.0f);
  for (int i = 0; i < 5; ++i)
    e.step(kStep, 3000.0f, true, 5500.0f);
  EXPECT_LT(e.rpm(), 3100.0f);
}

TEST(EngineNote, InTheAirTheThrottleIsHeardAndAStoppedWheelIsNot) {
  // Brake held in flight: the wheel stops, the throttle is shut; 1.3 s later the bike lands.
  EngineNote e;
  for (int i = 0; i < 50; ++i)
    e.step(kStep, 4000.0f, true, 0.0f);
  float lowest = e.rpm();
  for (int i = 0; i < 65; ++i) {
    e.step(kStep, 0.0f, false, 0.0f);
    lowest = std::min(lowest, e.rpm());
  }
  EXPECT_GE(lowest, EngineNote::kAirIdleRpm) << "no stall in the air";
  EXPECT_LT(e.rpm(), 1600.0f) << "ticking over";
  // Landing: the tyre takes the engine back to the wheel's revs at once.
  for (int i = 0; i < 5; ++i)
    e.step(kStep, 3000.0f, true, 5500.0f);
  EXPECT_GT(e.rpm(), 2900.0f);

  // Full throttle in the air runs up to the limiter, which stutters: two steps cut in five.
  EngineNote air;
  for (int i = 0; i < 200; ++i)
    air.step(kStep, 0.0f, false, 5500.0f);
  EXPECT_GT(air.rpm(), EngineNote::kLimiterRpm);
  int cut = 0;
  for (int i = 0; i < 50; ++i) {
    air.step(kStep, 0.0f, false, 5500.0f);
    cut += air.limiterCut();
  }
  EXPECT_EQ(cut, 50 * EngineNote::kCutSteps / EngineNote::kCutPeriod);
  air.step(kStep, 3000.0f, true, 3000.0f);
  air.step(kStep, 3000.0f, true, 3000.0f);
  EXPECT_FALSE(air.limiterCut()) << "off the limiter, no cut";
}

}  // namespace
}  // namespace game
