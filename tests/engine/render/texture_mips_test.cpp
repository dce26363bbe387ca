// Mipmap levels made on the CPU: each pixel the rounded mean of its 2x2 block, odd edges
// repeated, and a chain that ends at 1x1 from any size.
#include "engine/render/texture_mips.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

TEST(TextureMips, EachPixelIsTheRoundedMeanOfItsBlockAndOddEdgesRepeat) {
  const uint8_t square[2 * 2 * 4] = {0, 0, 0, 255, 10, 20, 30, 255, 1, 2, 3, 255, 20, 40, 60, 255};
  MipLevel half = halveRgba(square, 2, 2);
  ASSERT_EQ(half.width, 1);
  ASSERT_EQ(half.height, 1);
  EXPECT_EQ(half.rgba[0], 8);   // 31 / 4, rounded
  EXPECT_EQ(half.rgba[1], 16);  // 62 / 4, rounded
  EXPECT_EQ(half.rgba[2], 23);  // 93 / 4, rounded
  EXPECT_EQ(half.rgba[3], 255);
  // One pixel wide: the missing right neighbours repeat the column.
  const uint8_t column[1 * 2 * 4] = {100, 0, 0, 0, 200, 0, 0, 0};
  MipLevel narrow = halveRgba(column, 1, 2);
  ASSERT_EQ(narrow.width, 1);
  ASSERT_EQ(narrow.height, 1);
  EXPECT_EQ(narrow.rgba[0], 150);
}

TEST(TextureMips, HalvingEndsAtOnePixelFromAnySize) {
  for (auto [w, h] : {std::pair{512, 256}, std::pair{1, 7}, std::pair{5, 1}, std::pair{64, 64}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    MipLevel level{w, h, std::vector<uint8_t>(size_t(w) * h * 4, 77)};
    int steps = 0;
    while (level.width > 1 || level.height > 1) {
      level = halveRgba(level.rgba.data(), level.width, level.height);
      ASSERT_EQ(level.rgba.size(), size_t(level.width) * level.height * 4);
      ++steps;
    }
    EXPECT_LE(steps, 9);
    EXPECT_EQ(level.rgba[0], 77) << "a flat picture stays flat";
  }
}

}  // namespace
}  // namespace dl
