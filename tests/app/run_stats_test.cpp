// The frame-time quantiles --stats prints: nearest rank, so the figure is a frame that happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "app/run_stats.h"

namespace dl {
namespace {

std::vector<float> oneTo(int n) {
  std::vector<float> v;
  for (int i = 1; i <= n; ++i)
    v.push_back(static_cast<float>(i));
  return v;
}

TEST(FrameQuantile, NearestRankOfShuffledFrames) {
  struct Case {
    int frames;
    double q;
    float expected;
  } cases[] = {
      {100, 0.50, 50},   {100, 0.99, 99}, {100, 1.0, 100}, {100, 0.0, 1}, {101, 0.50, 51},
      {1000, 0.99, 990}, {10, 0.99, 10},  {1, 0.99, 1},    {2, 0.50, 1},  {7, 0.5, 4},
  };
  std::mt19937 shuffle(7);
  for (const Case& c : cases) {
    std::vector<float> ms = oneTo(c.frames);
    std::shuffle(ms.begin(), ms.end(), shuffle);
    EXPECT_EQ(frameQuantile(ms, c.q), c.expected) << c.frames << " frames, q " << c.q;
  }
}

TEST(FrameQuantile, OneSlowFrameInAHundredIsNotTheP99) {
  std::vector<float> ms(99, 10.0f);
  ms.push_back(80.0f);
  EXPECT_EQ(frameQuantile(ms, 0.99), 10.0f);
  ms.push_back(80.0f);  // two in 101: past the 1 % the p99 leaves out
  EXPECT_EQ(frameQuantile(ms, 0.99), 80.0f);
}

TEST(FrameQuantile, NoFramesGiveZero) {
  std::vector<float> none;
  EXPECT_EQ(frameQuantile(none, 0.99), 0.0f);
}

}  // namespace
}  // namespace dl
