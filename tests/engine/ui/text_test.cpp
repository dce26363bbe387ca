#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/font_face.h"
#include "engine/ui/text_shaping.h"
#include "ui_fixture.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace dl {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font read straight through stb_truetype, as a yardstick for the UI's own measuring.
struct Yardstick {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  Yardstick() {
    std::ifstream in(kRegular, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_TRUE(stbtt_InitFont(&info, data.data(), 0));
  }
  // Sum of advances plus pair kerning, in pixels at `em`.
  float width(const std::vector<int>& codepoints, float em, float* kerningOut = nullptr) {
    float scale = stbtt_ScaleForMappingEmToPixels(&info, em);
    int units = 0, kern = 0;
    for (size_t i = 0; i < codepoints.size(); ++i) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info, codepoints[i], &advance, &bearing);
      units += advance;
      if (i + 1 < codepoints.size())
        kern += stbtt_GetCodepointKernAdvance(&info, codepoints[i], codepoints[i + 1]);
    }
    if (kerningOut) *kerningOut = kern * scale;
    return (units + kern) * scale;
  }
};

TEST(Text, NarrowLettersMeasureNarrowerAndWidthScalesWithSize) {
  Vec2 iii = measureText("iii", 40);
  Vec2 mmm = measureText("MMM", 40);
  EXPECT_GT(iii.x, 0);
  EXPECT_LT(iii.x * 2, mmm.x);
  EXPECT_GT(measureText("Bold", 40, true).x, measureText("Bold", 40).x);
  for (float size : {10.0f, 33.0f, 120.0f}) {
    Vec2 m = measureText("Level 3 : 1:15", size);
    Vec2 ref = measureText("Level 3 : 1:15", 40);
    EXPECT_NEAR(m.x, ref.x * size / 40, 1e-3f * ref.x);
    EXPECT_NEAR(m.y, ref.y * size / 40, 1e-3f * ref.y);
  }
}

TEST(Text, WidthIsTheSumOfAdvancesAndKerning) {
  Yardstick stb;
  float kerning = 0;
  // "AVATAR Today" has kerned pairs (AV, VA, AT, Yo...) in this font.
  std::vector<int> cps = {'A', 'V', 'A', 'T', 'A', 'R', ' ', 'T', 'o', 'd', 'a', 'y'};
  float expected = stb.width(cps, 64, &kerning);
  EXPECT_LT(kerning, -1.0f) << "the yardstick string should exercise kerning";
  EXPECT_NEAR(measureText("AVATAR Today", 64).x, expected, 1.0f);
}

TEST(Text, Latin1ArrivesAsUtf8) {
  Yardstick stb;
  // "Über café" in UTF-8: each accented letter is one glyph, measured like the yardstick.
  std::vector<int> cps = {0xDC, 'b', 'e', 'r', ' ', 'c', 'a', 'f', 0xE9};
  EXPECT_NEAR(measureText("\xC3\x9C"
                          "ber caf\xC3\xA9",
                          50)
                  .x,
              stb.width(cps, 50), 1.0f);
  // A stray Latin-1 byte is one replacement glyph, not the end of the text.
  Vec2 stray = measureText("caf\xE9!", 50);
  EXPECT_GT(stray.x, measureText("caf!", 50).x);
}

TEST(Text, LinesStackAndTheWidestCounts) {
  Vec2 one = measureText("Too Many Attempts!!", 30);
  Vec2 two = measureText("Too Many Attempts!!\n1st", 30);
  EXPECT_FLOAT_EQ(two.x, one.x);
  EXPECT_FLOAT_EQ(two.y, 2 * one.y);
  EXPECT_EQ(measureText("", 30), Vec2(0, 0));
}

struct TextDrawing : test::UiFixture {
  // Screen x extent of the glyph quads of the text on `object`, from a fresh batch.
  std::pair<float, float> glyphSpan(int quadsBefore) {
    const UiBatch& batch = ui.buildBatch(1920, 1080);
    float lo = 1e9f, hi = -1e9f;
    for (size_t v = static_cast<size_t>(quadsBefore) * 4; v < batch.vertices().size(); ++v) {
      lo = std::min(lo, batch.vertices()[v].position.x);
      hi = std::max(hi, batch.vertices()[v].position.x);
    }
    return {lo, hi};
  }
};

TEST_F(TextDrawing, AlignmentPlacesTheLineInItsRect) {
  GameObject& root = canvas();
  // The rect spans x 660..1260.
  GameObject& label =
      element("Label", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 80}});
  Text& text = label.addComponent<Text>();
  text.text = "Coins";
  text.fontSize = 48;
  float width = measureText("Coins", 48).x;

  text.alignment = TextAlign::Left;
  auto [l0, l1] = glyphSpan(0);
  EXPECT_NEAR(l0, 660, 6);  // the first glyph's side bearing is a few pixels
  EXPECT_NEAR(l1, 660 + width, 6);
  text.alignment = TextAlign::Right;
  auto [r0, r1] = glyphSpan(0);
  EXPECT_NEAR(r1, 1260, 6);
  EXPECT_NEAR(r1 - r0, l1 - l0, 0.01f);
  text.alignment = TextAlign::Center;
  auto [c0, c1] = glyphSpan(0);
  EXPECT_NEAR((c0 + c1) / 2, 960, 3);

  // Five glyphs, vertically centred on the rect.
  const UiBatch& batch = ui.buildBatch(1920, 1080);
  EXPECT_EQ(batch.quadCount(), 5u);
  float top = 1e9f, bottom = -1e9f;
  for (const UiVertex& v : batch.vertices()) {
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  EXPECT_GT(top, 500);
  EXPECT_LT(bottom, 580);
  EXPECT_NEAR((top + bottom) / 2, 540, 8);
}

// The display face (condensed capitals) is narrower than the bold, its capitals sit in the middle
// of their rect as the bold's do (the face leaves little room above them), and without its file
// the text is set in bold.
TEST_F(TextDrawing, DisplayFaceIsCentredAndFallsBackToBold) {
  EXPECT_LT(measureText("PLAY 4700", 48, true, true).x,
            measureText("PLAY 4700", 48, true).x * 0.8f);
  GameObject& root = canvas();
  GameObject& label =
      element("Label", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 120}});
  Text& text = label.addComponent<Text>();
  text.text = "HEH";
  text.fontSize = 96;
  text.display = true;
  float top = 1e9f, bottom = -1e9f;
  for (const UiVertex& v : ui.buildBatch(1920, 1080).vertices()) {
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  EXPECT_NEAR((top + bottom) / 2, 540, 3);

  ui.setFonts(std::make_shared<FontSet>("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                        "/nonexistent/Display.otf"));
  EXPECT_EQ(ui.measureText("PLAY", 48, true, true), ui.measureText("PLAY", 48, true));
  EXPECT_TRUE(logContains("/nonexistent/Display.otf"));
}

TEST_F(TextDrawing, MissingFontIsLoggedAndDrawsNoText) {
  ui.setFonts(std::make_shared<FontSet>("/nonexistent/Sans.ttf", "/nonexistent/Sans-Bold.ttf"));
  GameObject& root = canvas();
  GameObject& panel = element("Panel", root);
  panel.addComponent<Image>();
  panel.addComponent<Text>().text = "Play";
  EXPECT_EQ(ui.buildBatch(1920, 1080).quadCount(), 1u);  // the picture only
  EXPECT_TRUE(logContains("/nonexistent/Sans.ttf"));
  EXPECT_EQ(ui.measureText("Play", 40), Vec2(0, 0));
  stepFrames(2);
}

}  // namespace
}  // namespace dl
