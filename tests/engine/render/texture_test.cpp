#include "engine/render/texture.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

TEST(TextureTest, PixelsRoundTripAndStayInside) {
  Texture t("t", 3, 2);
  EXPECT_EQ(t.pixels().size(), 3u * 2u * 4u);
  EXPECT_EQ(t.pixel(1, 1), Color::white());  // starts opaque white
  t.fill(Color::clear());
  EXPECT_EQ(t.pixel(2, 1), Color::clear());
  t.setPixel(2, 1, {1, 0.5f, 0, 1});
  Color c = t.pixel(2, 1);
  EXPECT_NEAR(c.g, 0.5f, 1.0f / 255.0f);
  // Row-major, top row first.
  EXPECT_EQ(t.pixels()[(1 * 3 + 2) * 4], 255);
  t.setPixel(5, 5, Color::red());           // outside: ignored
  EXPECT_EQ(t.pixel(9, 9), t.pixel(2, 1));  // reads clamp to the edge
  t.setPixel(0, 0, {2, -1, 0.5f, 1});       // channels clamp
  EXPECT_EQ(t.pixel(0, 0).r, 1.0f);
  EXPECT_EQ(t.pixel(0, 0).g, 0.0f);
  uint64_t v = t.version();
  t.markChanged();
  EXPECT_EQ(t.version(), v + 1);
}

}  // namespace
}  // namespace dl
