// Values, delays, time bases and loops of tweens, stepped with an exact clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/tween_manager.h"

namespace dl {
namespace {

// Passes the same dt as game time and real time, so it drives tweens on either clock.
void step(TweenManager& tweens, int frames, float dt) {
  for (int i = 0; i < frames; ++i)
    tweens.update(dt, dt);
}

// The end is compared exactly because from + (to - from) * 1 can miss the requested float by a
// rounding error. After 14 frames, 0.28 s, all five must still be running.
TEST(TweenTiming, LastWriteIsTheExactEndValueOfEveryKind) {
  TweenManager tweens;
  float f = 0, alpha = 0;
  Vec2 v2{0};
  Vec3 v3{0};
  int n = 0;
  // Awkward values and a frame time that does not sum exactly to the duration.
  tweens.tweenFloat([&](float v) { f = v; }, 0.1f, 0.7f, 0.3f);
  tweens.tweenAlpha([&](float v) { alpha = v; }, 0.0f, 0.9f, 0.3f).ease(Ease::OutBack);
  tweens.tweenVec2([&](Vec2 v) { v2 = v; }, {0.3f, -1.1f}, {17.13f, 0.33f}, 0.3f);
  tweens.tweenVec3([&](Vec3 v) { v3 = v; }, {1, 2, 3}, {-0.7f, 1e-3f, 9.99f}, 0.3f)
      .ease(Ease::InOutSine);
  tweens.tweenInt([&](int v) { n = v; }, 7, 1234, 0.3f);

  step(tweens, 14, 0.02f);
  EXPECT_EQ(tweens.activeCount(), 5);
  EXPECT_NE(f, 0.7f);
  step(tweens, 1, 0.02f);  // 15 x 0.02f reaches 0.3 s
  EXPECT_EQ(tweens.activeCount(), 0);
  EXPECT_EQ(f, 0.7f);
  EXPECT_EQ(alpha, 0.9f);
  EXPECT_EQ(v2, Vec2(17.13f, 0.33f));
  EXPECT_EQ(v3, Vec3(-0.7f, 1e-3f, 9.99f));
  EXPECT_EQ(n, 1234);
}

// OutBack reaches about 1.088 halfway, which would give 0.2 + 0.8 * 1.088 = 1.07, so the alpha has
// to be clamped before it is written.
TEST(TweenTiming, AlphaStaysWithinUnitEvenWhenTheEasingOvershoots) {
  TweenManager tweens;
  std::vector<float> seen;
  tweens.tweenAlpha([&](float a) { seen.push_back(a); }, 0.2f, 1.0f, 1.0f).ease(Ease::OutBack);
  step(tweens, 20, 0.05f);
  ASSERT_EQ(seen.size(), 20u);
  for (float a : seen)
    EXPECT_LE(a, 1.0f);
  EXPECT_EQ(seen.back(), 1.0f);
}

TEST(TweenTiming, DefaultEasingIsOutQuad) {
  TweenManager tweens;
  float value = 0;
  tweens.tweenFloat([&](float v) { value = v; }, 0.0f, 1.0f, 1.0f);
  step(tweens, 1, 0.5f);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
  EXPECT_FLOAT_EQ(value, 0.75f);
}

// The update passes zero time to a tween of zero length, so progress cannot come from dividing
// elapsed time by duration. The end value and the completion must still arrive.
TEST(TweenTiming, ZeroDurationFinishesOnFirstUpdate) {
  TweenManager tweens;
  float value = 0;
  int completions = 0;
  tweens.tweenFloat([&](float v) { value = v; }, 0.0f, 3.0f, 0.0f).onComplete([&] {
    ++completions;
  });
  EXPECT_EQ(value, 0.0f);  // nothing happens before the first update
  step(tweens, 1, 0.0f);
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.activeCount(), 0);
}

// The two frames add up to 0.4 s, 0.1 s past the delay, and that remainder is spent on the tween:
// 14 + 0.1 * (20 - 14) = 14.6. A start read at creation would give 11, and a dropped remainder
// would give 14.
TEST(TweenTiming, DelayWaitsThenReadsTheStartGetterAndCarriesTheRestOfTheFrame) {
  TweenManager tweens;
  float source = 10.0f;
  std::vector<float> writes;
  tweens.tweenFloat([&](float v) { writes.push_back(v); }, [&] { return source; }, 20.0f, 1.0f)
      .delay(0.3f)
      .ease(Ease::Linear);
  step(tweens, 1, 0.2f);
  EXPECT_TRUE(writes.empty());
  source = 14.0f;         // changes while waiting: the tween starts from here
  step(tweens, 1, 0.2f);  // 0.1 s past the delay
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_NEAR(writes[0], 14.6f, 1e-4f);
  step(tweens, 5, 0.2f);
  EXPECT_EQ(writes.back(), 20.0f);
}

// The two arguments of update() are game time and real time. Each half of the test moves one clock
// and holds the other at zero, so each tween finishes only in its own half.
TEST(TweenTiming, GameTimeStandsStillWhileRealTimeRuns) {
  TweenManager tweens;
  float scaled = 0, real = 0;
  tweens.tweenFloat([&](float v) { scaled = v; }, 0.0f, 1.0f, 1.0f);
  tweens.tweenFloat([&](float v) { real = v; }, 0.0f, 1.0f, 1.0f).realTime();
  for (int i = 0; i < 10; ++i)
    tweens.update(0.0f, 0.1f);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(real, 1.0f);
  EXPECT_EQ(tweens.activeCount(), 1);
  for (int i = 0; i < 10; ++i)
    tweens.update(0.1f, 0.0f);
  EXPECT_EQ(scaled, 1.0f);
  EXPECT_EQ(tweens.activeCount(), 0);
}

// The fourth write, at exactly 1 s, shows the difference at a loop boundary: a restart already
// writes the next loop's start, 0, while a yoyo writes its turning point, 1. The final boundary
// writes the end value instead of starting another loop.
TEST(TweenTiming, LoopsRestartOrGoBackAndForth) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> expected;  // one write per 0.25 s frame of a 1 s tween from 0 to 1
  };
  const Case cases[] = {
      {"restart twice", 2, LoopType::Restart, {.25f, .5f, .75f, 0, .25f, .5f, .75f, 1}},
      {"yoyo twice ends at start", 2, LoopType::Yoyo, {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0}},
      {"yoyo thrice ends at end",
       3,
       LoopType::Yoyo,
       {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0, .25f, .5f, .75f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenManager tweens;
    std::vector<float> writes;
    int completions = 0;
    tweens.tweenFloat([&](float v) { writes.push_back(v); }, 0.0f, 1.0f, 1.0f)
        .ease(Ease::Linear)
        .loops(c.loops, c.type)
        .onComplete([&] { ++completions; });
    // Three frames beyond the expected ones, so a write or completion after the end would be
    // noticed.
    step(tweens, static_cast<int>(c.expected.size()) + 3, 0.25f);
    ASSERT_EQ(writes.size(), c.expected.size());
    for (size_t i = 0; i < writes.size(); ++i)
      EXPECT_NEAR(writes[i], c.expected[i], 1e-6f) << i;
    EXPECT_EQ(writes.back(), c.expected.back());  // exactly
    EXPECT_EQ(completions, 1);
  }
}

TEST(TweenTiming, OneLongFrameCanCrossSeveralLoops) {
  TweenManager tweens;
  float value = -1;
  tweens.tweenFloat([&](float v) { value = v; }, 0.0f, 1.0f, 1.0f).ease(Ease::Linear).loops(3);
  // 2.5 s is two whole loops plus half of the third, which gives 0.5. The next 5 s run far past
  // the 3 s total and must stop on the end value, not wrap round.
  step(tweens, 1, 2.5f);
  EXPECT_NEAR(value, 0.5f, 1e-6f);
  EXPECT_EQ(tweens.activeCount(), 1);
  step(tweens, 1, 5.0f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(tweens.activeCount(), 0);
}

// 1000 frames of 0.02 s make 20 s, or 40 passes of 0.5 s. A plain kill stops the tween without
// calling its completion.
TEST(TweenTiming, EndlessLoopsRunUntilKilled) {
  TweenManager tweens;
  int key = 0;
  int completions = 0;
  float value = 0;
  tweens.tweenFloat([&](float v) { value = v; }, 0.0f, 1.0f, 0.5f)
      .ease(Ease::Linear)
      .loops(-1, LoopType::Yoyo)
      .target(&key)
      .onComplete([&] { ++completions; });
  step(tweens, 1000, 0.02f);
  EXPECT_TRUE(tweens.isTweening(&key));
  EXPECT_GE(value, 0.0f);
  EXPECT_LE(value, 1.0f);
  EXPECT_EQ(tweens.kill(&key), 1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.activeCount(), 0);
}

}  // namespace
}  // namespace dl
