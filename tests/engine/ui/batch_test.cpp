/*
 * Builds small canvases and checks the vertices and runs that the UI batch gives for them. Each
 * test sets up objects through the fixture, calls buildBatch with a window size, then reads the
 * result by quad number, so the expected numbers depend on the order in which the objects are
 * drawn. Between them the tests cover draw order and shared runs, sprites with their own texture,
 * button tints, and glyph coordinates after the atlas grows.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/ui_batch_builder.h"
#include "ui_fixture.h"

namespace dl {
namespace {

using test::Placement;

struct Batch : test::UiFixture {
  // Rounds to the nearest byte, so 0.2 gives 51 and 0.5 gives 128. Channels must lie in 0 to 1,
  // since the cast to uint8_t cannot hold anything larger.
  static std::array<uint8_t, 4> rgba(const Color& c) {
    auto ch = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
  }
};

TEST_F(Batch, QuadsFollowTheHierarchyAndShareOneDrawWithoutSprites) {
  GameObject& back = canvas("Back", 0);
  GameObject& front = canvas("Front", 1);
  // The front canvas gets its element before the back one has any, so green coming out last shows
  // that the canvas order decides, not the order of filling.
  element("Hud", front).addComponent<Image>().color = Color::green();
  GameObject& panel = element("Panel", back, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  panel.addComponent<Image>().color = Color::black();
  GameObject& title = element("Title", panel);
  title.addComponent<Text>().text = "Hi";
  element("Badge", panel).addComponent<Image>().color = Color::red();

  const UiBatch& batch = ui.buildBatch(1280, 720);
  // Back canvas: panel, two glyphs, badge; then the front canvas.
  ASSERT_EQ(batch.quadCount(), 5u);
  // A quad is four vertices in a row, so quad 3 starts at vertex 12; its first corner stands for
  // the whole quad.
  auto colorOf = [&](size_t quad) { return batch.vertices()[quad * 4].color; };
  EXPECT_EQ(colorOf(0), rgba(Color::black()));
  EXPECT_EQ(colorOf(1), rgba(Color::white()));
  EXPECT_EQ(colorOf(2), rgba(Color::white()));
  EXPECT_EQ(colorOf(3), rgba(Color::red()));
  EXPECT_EQ(colorOf(4), rgba(Color::green()));
  // Flat pictures sample the atlas's white patch, so everything is one run.
  ASSERT_EQ(batch.runs().size(), 1u);
  EXPECT_EQ(batch.runs()[0].texture, ui.atlas().texture());
  // The panel covers the whole 1280×720 window.
  EXPECT_LT(glm::distance(batch.vertices()[0].position, Vec2(0, 0)), 1e-3f);
  EXPECT_LT(glm::distance(batch.vertices()[2].position, Vec2(1280, 720)), 1e-3f);
}

TEST_F(Batch, SpritesBreakRunsAndUseTheirWholeTexture) {
  GameObject& root = canvas();
  auto sprite = std::make_shared<Texture>("star", 64, 32);
  element("A", root).addComponent<Image>();
  GameObject& star = element("Star", root);
  Image& image = star.addComponent<Image>();
  image.sprite = sprite;
  image.setNativeSize();
  element("B", root).addComponent<Image>();

  // A 64×32 picture centred on (960, 540) starts at 960 - 32 = 928 and 540 - 16 = 524.
  EXPECT_RECT_NEAR(ui.rectOf(star), (UiRect{{928, 524}, {64, 32}}), 1e-3f);
  const UiBatch& batch = ui.buildBatch(1920, 1080);
  // The star sits between two plain images, so the atlas run is cut in two around it. It is quad
  // 1, with vertices 4 to 7, and 4 and 6 are its opposite corners.
  ASSERT_EQ(batch.runs().size(), 3u);
  EXPECT_EQ(batch.runs()[1].texture, sprite);
  EXPECT_EQ(batch.vertices()[4].uv, Vec2(0, 0));
  EXPECT_EQ(batch.vertices()[6].uv, Vec2(1, 1));
}

TEST_F(Batch, ControlsDimWhenNotInteractableAndDarkenWhilePressed) {
  GameObject& root = canvas();
  int clicks = 0;
  Button& b = button("Button", root, {}, &clicks);
  GameObject& label = element("Label", b.gameObject());
  label.addComponent<Image>();  // stands in for the label: the dimming reaches children too
  Color base{0.2f, 0.4f, 1.0f, 1.0f};
  b.gameObject().getComponent<Image>()->color = base;

  // Builds the batch anew on each call, so a state changed between two checks shows up. Quad 0 is
  // the button's own image, quad 1 the label's.
  auto color = [&](size_t quad) { return ui.buildBatch(1920, 1080).vertices()[quad * 4].color; };
  EXPECT_EQ(color(0), rgba(base));
  b.interactable = false;
  EXPECT_EQ(color(0), rgba({base.r * kDisabledTint.r, base.g * kDisabledTint.g,
                            base.b * kDisabledTint.b, kDisabledTint.a}));
  EXPECT_EQ(color(1), rgba(kDisabledTint));
  b.interactable = true;
  pointer({960, 540}, true);
  EXPECT_EQ(color(0),
            rgba({base.r * kPressedTint.r, base.g * kPressedTint.g, base.b * kPressedTint.b, 1}));
  pointer({100, 100}, true);  // dragged off: looks normal again
  EXPECT_EQ(color(0), rgba(base));
}

TEST_F(Batch, GrowingAtlasKeepsEveryGlyphCoordinateCurrent) {
  GameObject& root = canvas();
  // Enough distinct glyphs at large sizes to outgrow the first atlas page.
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c)
    letters += c;
  for (char c = 'a'; c <= 'z'; ++c)
    letters += c;
  for (int i = 0; i < 6; ++i) {
    GameObject& row = element("Row" + std::to_string(i), root);
    Text& t = row.addComponent<Text>();
    t.text = letters;
    t.fontSize = 120.0f + 40.0f * i;  // a bucket of its own each
  }
  // Read before the build, because the glyphs are added to the atlas during it.
  uint64_t generation = ui.atlas().generation();
  const UiBatch& batch = ui.buildBatch(1920, 1080);
  ASSERT_NE(ui.atlas().generation(), generation) << "the atlas should have grown";
  ASSERT_EQ(batch.runs().size(), 1u);
  EXPECT_EQ(batch.runs()[0].texture, ui.atlas().texture());

  // Every glyph quad's coordinates land on its own coverage in the current atlas.
  const Texture& atlas = *ui.atlas().texture();
  size_t blind = 0;
  for (size_t q = 0; q < batch.quadCount(); ++q) {
    Vec2 uv0 = batch.vertices()[q * 4].uv, uv1 = batch.vertices()[q * 4 + 2].uv;
    // Ends the test before the loop below could read rows past the end of the pixels.
    ASSERT_LE(uv1.y, 1.0f);
    int x0 = static_cast<int>(uv0.x * atlas.width()), x1 = static_cast<int>(uv1.x * atlas.width());
    int y0 = static_cast<int>(uv0.y * atlas.height()),
        y1 = static_cast<int>(uv1.y * atlas.height());
    int coverage = 0;
    // Sums the fourth byte of each texel, its alpha. A quad still holding coordinates from before
    // the growth could land on empty texels and sum to 0.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        coverage += atlas.pixels()[(static_cast<size_t>(y) * atlas.width() + x) * 4 + 3];
    if (coverage == 0) ++blind;
  }
  EXPECT_EQ(blind, 0u);
  // Six rows of 52 letters make 312 quads, so a dropped glyph fails here even when no quad is
  // blind.
  EXPECT_EQ(batch.quadCount(), 6u * letters.size());
}

}  // namespace
}  // namespace dl
