/*
 * Checks generated textures by their pixels, without a renderer. Each surface generator runs
 * through one parameterised test that compares seeds, the mean colour, the contrast and the edges
 * where tiles meet. Patterns with exact layouts are checked at chosen pixels instead, and the
 * noise functions are called directly for their period and range. The colour helpers at the top
 * serve the surface tests.
 */
#include "engine/render/procedural_textures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace dl {
namespace {

double colorDiff(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Adds up the raw bytes, four to a pixel, and skips alpha. Dividing by 255 times the pixel count
// gives means from 0 to 1.
Color meanColor(const Texture& t) {
  double r = 0, g = 0, b = 0;
  for (size_t i = 0; i < t.pixels().size(); i += 4) {
    r += t.pixels()[i];
    g += t.pixels()[i + 1];
    b += t.pixels()[i + 2];
  }
  double n = 255.0 * t.width() * t.height();
  return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1};
}

// Mean colour difference between pixel columns x0 and x1 (or rows, when rows is set).
double lineDifference(const Texture& t, int a, int b, bool rows) {
  double sum = 0;
  // The loop walks along the line, so a row has as many steps as the texture is wide and a column
  // as many as it is high.
  int n = rows ? t.width() : t.height();
  for (int i = 0; i < n; ++i)
    sum += rows ? colorDiff(t.pixel(i, a), t.pixel(i, b)) : colorDiff(t.pixel(a, i), t.pixel(b, i));
  return sum / n;
}

// The name becomes part of the test's name, so it must be unique and hold just letters, digits and
// underscores.
struct Generator {
  const char* name;
  std::function<TexturePtr(uint32_t seed)> make;
  std::function<bool(const Color& mean)> looksRight;  // the surface's typical colour
};

class SurfaceTextureTest : public ::testing::TestWithParam<Generator> {};

TEST_P(SurfaceTextureTest, DeterministicVariedTileableAndOfItsColour) {
  const Generator& g = GetParam();
  TexturePtr a = g.make(7), again = g.make(7), other = g.make(8);
  // Fatal, because the seam check below takes 63 as the last row and column.
  ASSERT_EQ(a->width(), 64);
  EXPECT_EQ(a->pixels(), again->pixels());
  EXPECT_NE(a->pixels(), other->pixels());

  Color mean = meanColor(*a);
  EXPECT_TRUE(g.looksRight(mean)) << g.name << " mean " << mean.r << ", " << mean.g << ", "
                                  << mean.b;
  // Not flat: some pixels differ noticeably from the mean.
  double spread = 0;
  // Keeps the largest difference, so a single distinct pixel is enough to pass.
  for (int y = 0; y < a->height(); ++y)
    for (int x = 0; x < a->width(); ++x)
      spread = std::max(spread, colorDiff(a->pixel(x, y), mean));
  EXPECT_GT(spread, 0.08);

  // Seamless: across the wrap-around edge the picture changes no more than between typical
  // neighbouring columns (and rows).
  for (bool rows : {false, true}) {
    // Averages the 63 neighbouring pairs; the pair 63 and 0 is the one that meets when the texture
    // repeats. With an average of 0.04 the edge may differ by 0.101. The small constant leaves
    // room when the average is near zero.
    double inside = 0;
    for (int i = 0; i + 1 < 64; ++i)
      inside += lineDifference(*a, i, i + 1, rows) / 63.0;
    EXPECT_LE(lineDifference(*a, 63, 0, rows), inside * 2.5 + 1e-3)
        << g.name << (rows ? " rows" : " columns") << " show a seam";
  }
}

// The colour rules are loose on purpose of hue: they compare channels and set wide limits, so a
// generator can be retuned without breaking them as long as its surface keeps its character.
const Generator kSurfaces[] = {
    {"dirt", [](uint32_t s) { return makeDirtTexture(64, s); },
     [](const Color& c) { return c.r > c.g && c.g > c.b && c.r < 0.8f; }},
    {"grass", [](uint32_t s) { return makeGrassTexture(64, s); },
     [](const Color& c) { return c.g > c.r && c.g > c.b; }},
    {"asphalt", [](uint32_t s) { return makeAsphaltTexture(64, s); },
     [](const Color& c) { return c.r < 0.35f && std::abs(c.r - c.g) < 0.03f; }},
    {"sand", [](uint32_t s) { return makeSandTexture(64, s); },
     [](const Color& c) { return c.r > c.g && c.g > c.b && c.r < 0.8f && c.b > 0.3f; }},
    {"wood", [](uint32_t s) { return makeWoodTexture(64, s); },
     [](const Color& c) { return c.r > c.g && c.g > c.b && c.r > 0.3f; }},
    {"metal", [](uint32_t s) { return makeMetalTexture(64, s); },
     [](const Color& c) { return c.r > 0.3f && c.r < 0.6f && std::abs(c.r - c.b) < 0.06f; }},
    {"noise",
     [](uint32_t s) { return makeNoiseTexture(64, s, Color::black(), Color::white(), 4, 3); },
     [](const Color& c) { return c.r > 0.25f && c.r < 0.75f; }},
};

INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceTextureTest, ::testing::ValuesIn(kSurfaces),
                         [](const auto& info) { return std::string(info.param.name); });

// Ground seen from a bike: a speck much brighter than the ground around it reads as snow or
// paper, so the riding surfaces keep their brightest pixels near their mean.
TEST(SurfaceTextureTest, RidingSurfacesHaveNoBrightFlecks) {
  // The braced list needs functions of one identical signature, so a generator with extra
  // parameters can't simply be added here.
  for (auto make : {makeDirtTexture, makeAsphaltTexture, makeSandTexture}) {
    TexturePtr t = make(128, 3);
    const Color mean = meanColor(*t);
    float brightest = 0;
    for (int y = 0; y < t->height(); ++y)
      for (int x = 0; x < t->width(); ++x) {
        const Color c = t->pixel(x, y);
        // Brightness is the plain average of the three channels: with a mean of 0.35, every pixel
        // has to stay below 0.55.
        brightest = std::max(brightest, (c.r + c.g + c.b) / 3);
      }
    EXPECT_LT(brightest, (mean.r + mean.g + mean.b) / 3 + 0.2f) << t->name();
  }
}

TEST(PatternTextureTest, CheckerStripesGradientAndPuff) {
  const Color a = Color::red(), b = Color::green();
  // The colour alternates with the sum of the cell indices: pixel (16, 16) is in cell (1, 1), an
  // even sum, so it is the first colour again.
  TexturePtr checker = makeCheckerTexture(64, 4, a, b);  // cells of 16 pixels
  EXPECT_EQ(checker->pixel(0, 0), a);
  EXPECT_EQ(checker->pixel(16, 0), b);
  EXPECT_EQ(checker->pixel(16, 16), a);
  EXPECT_EQ(checker->pixel(63, 0), b);

  TexturePtr bands = makeStripesTexture(64, 2, a, b);  // 4 bands of 16 rows
  EXPECT_EQ(bands->pixel(40, 0), a);
  EXPECT_EQ(bands->pixel(40, 20), b);
  // Pixel (20, 40) tells the directions apart: column 20 is in the second band, while row 40 would
  // be in the third and give the first colour.
  TexturePtr columns = makeStripesTexture(64, 2, a, b, true);
  EXPECT_EQ(columns->pixel(20, 40), b);

  // With 11 rows, row 5 lies exactly halfway; the tolerance covers rounding to bytes.
  TexturePtr gradient = makeGradientTexture(2, 11, Color::white(), Color::black());
  EXPECT_EQ(gradient->pixel(0, 0), Color::white());
  EXPECT_EQ(gradient->pixel(1, 10), Color::black());
  EXPECT_NEAR(gradient->pixel(0, 5).r, 0.5f, 0.01f);

  TexturePtr puff = makePuffTexture(32);
  EXPECT_FALSE(puff->repeat);
  EXPECT_GT(puff->pixel(16, 16).a, 0.9f);
  EXPECT_EQ(puff->pixel(0, 0).a, 0.0f);
  // Columns 4 and 27 mirror each other, both 11.5 pixels from the middle of a 32-pixel picture.
  EXPECT_NEAR(puff->pixel(4, 16).a, puff->pixel(27, 16).a, 0.02f);  // round
}

TEST(NoiseTest, RepeatsWithItsPeriodAndStaysInRange) {
  for (float x : {0.3f, 1.7f, 4.2f})
    for (float y : {0.1f, 2.5f}) {
      // Shifts x by one period forward and y by two back, so negative coordinates have to wrap as
      // well. The tolerance covers the precision lost in the shifted floats.
      EXPECT_NEAR(tileableNoise(x, y, 5, 3), tileableNoise(x + 5, y - 10, 5, 3), 1e-5f);
      float f = tileableFbm(x, y, 4, 4, 9);
      EXPECT_GE(f, 0.0f);
      EXPECT_LE(f, 1.0f);
    }
  // Same point and period, so the seed alone must make the difference.
  EXPECT_NE(tileableNoise(0.5f, 0.5f, 8, 1), tileableNoise(0.5f, 0.5f, 8, 2));
}

}  // namespace
}  // namespace dl
