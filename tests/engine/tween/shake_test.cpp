/*
 * Runs shakes around a fixed anchor with a seeded generator and looks at the positions they write.
 * Most checks go through a manager stepped at 60 frames per second, and the last one queries the
 * path object directly. Together they cover the reach, the fade, repeatability and the exact
 * return to the anchor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tween/tween_manager.h"

namespace dl {
namespace {

// Collects one position per update of a 1 s shake around (100, 50). The loop runs 70 frames, ten
// more than the shake needs, so any write after the end would show up as extra entries.
std::vector<Vec2> runShake(uint64_t seed, const ShakeSettings& settings, Ease ease = Ease::Linear) {
  TweenManager tweens;
  tweens.seedShakes(seed);
  std::vector<Vec2> positions;
  tweens.shake([&](Vec2 p) { positions.push_back(p); }, Vec2(100.0f, 50.0f), 1.0f, settings)
      .ease(ease);
  for (int i = 0; i < 70; ++i)
    tweens.update(1.0f / 60.0f, 1.0f / 60.0f);
  return positions;
}

// Greatest distance from the anchor over frames begin up to but not including end. The end must
// not exceed the number of positions.
float largestOffset(const std::vector<Vec2>& positions, size_t begin, size_t end) {
  float largest = 0.0f;
  for (size_t i = begin; i < end; ++i) {
    largest = std::max(largest, glm::length(positions[i] - Vec2(100.0f, 50.0f)));
  }
  return largest;
}

// Strength limits each axis separately, so x may stray by 8 and y by 4, with 1e-4 for float
// rounding.
TEST(Shake, StaysWithinStrengthAndEndsExactlyOnTheAnchor) {
  ShakeSettings settings;
  settings.strength = {8.0f, 4.0f};
  settings.vibrato = 10.0f;
  for (Ease ease : {Ease::Linear, Ease::OutBounce}) {  // a bouncing ease walks the path back
    SCOPED_TRACE(static_cast<int>(ease));
    const std::vector<Vec2> positions = runShake(7, settings, ease);
    ASSERT_EQ(positions.size(), 60u);
    float widest = 0.0f;
    for (const Vec2& p : positions) {
      EXPECT_LE(std::fabs(p.x - 100.0f), 8.0f + 1e-4f);
      EXPECT_LE(std::fabs(p.y - 50.0f), 4.0f + 1e-4f);
      widest = std::max(widest, std::fabs(p.x - 100.0f));
    }
    EXPECT_GT(widest, 2.0f);  // it does shake
    EXPECT_EQ(positions.back(), Vec2(100.0f, 50.0f));
  }
}

// Both runs share a seed, so only the fade differs. Frames 0 to 11 are compared with 48 to 58;
// frame 59 is left out because it sits on the anchor.
TEST(Shake, FadesOutUnlessToldNotTo) {
  ShakeSettings fading;
  fading.strength = {6.0f, 6.0f};
  ShakeSettings steady = fading;
  steady.fadeOut = false;
  const std::vector<Vec2> faded = runShake(3, fading);
  const std::vector<Vec2> kept = runShake(3, steady);
  EXPECT_LT(largestOffset(faded, 48, 59), 0.5f * largestOffset(faded, 0, 12));
  EXPECT_GT(largestOffset(kept, 48, 59), 0.8f * largestOffset(kept, 0, 12));
}

TEST(Shake, SameSeedSameShake) {
  const ShakeSettings settings;
  EXPECT_EQ(runShake(42, settings), runShake(42, settings));
  EXPECT_NE(runShake(42, settings), runShake(43, settings));
}

TEST(Shake, AnchorGetterIsReadWhenTheShakeStarts) {
  TweenManager tweens;
  Vec2 anchored{0.0f};
  Vec2 written{0.0f};
  // The anchor moves during the 0.2 s delay. A getter read at creation would bring the shake back
  // to (0, 0) instead of (30, -20).
  tweens.shake([&](Vec2 p) { written = p; }, [&] { return anchored; }, 0.5f).delay(0.2f);
  tweens.update(0.1f, 0.1f);
  anchored = {30.0f, -20.0f};
  for (int i = 0; i < 10; ++i)
    tweens.update(0.1f, 0.1f);
  EXPECT_EQ(written, anchored);
}

// The offset depends on progress and loop index, not on earlier queries, so asking for loop 0
// after loop 1 gives the first answer again.
TEST(Shake, EveryLoopIsAFreshShakeReturningToTheAnchor) {
  ShakePath path(ShakeSettings{}, 1.0f, 99);
  EXPECT_EQ(path.points(), 10);
  EXPECT_EQ(path.offsetAt(0.0f, 0), Vec2(0.0f));
  EXPECT_EQ(path.offsetAt(1.0f, 0), Vec2(0.0f));
  const Vec2 first = path.offsetAt(0.33f, 0);
  const Vec2 second = path.offsetAt(0.33f, 1);
  EXPECT_NE(first, second);
  EXPECT_EQ(path.offsetAt(0.33f, 0), first);  // going back replays the same path
}

}  // namespace
}  // namespace dl
