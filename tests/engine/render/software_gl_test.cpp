// The software-GL profile: chosen from the renderer's name and the core count, overridable; in
// force it drops the shadow map and draws the world smaller, stretched under a full-size HUD.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/render_overlay.h"
#include "engine/render/software_gl.h"
#include "offscreen_fixture.h"

namespace dl::test {
namespace {

TEST(SoftwareGlProfile, ChosenFromTheRendererNameAndCoresAndOverridable) {
  struct Case {
    const char* renderer;
    int cores;
    const char* override;
    bool active;
    float scale;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 15, "", true, 0.75f},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 2, "", true, 0.55f},
      {"Gallium 0.4 on SOFTPIPE", 8, "", true, 0.75f},
      {"Google SwiftShader", 4, "", true, 0.55f},
      {"AMD Radeon RX 6600 (radeonsi, navi23)", 2, "", false, 1.0f},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 15, "full", false, 1.0f},
      {"Mesa Intel(R) UHD Graphics 620", 8, "software", true, 0.75f},
      {"llvmpipe", 15, "nonsense", true, 0.75f},
  };
  for (const Case& c : cases) {
    SoftwareGlProfile p = chooseSoftwareGlProfile(c.renderer, c.cores, c.override);
    EXPECT_EQ(p.active, c.active) << c.renderer << " / " << c.override;
    EXPECT_FLOAT_EQ(p.scale, c.scale) << c.renderer << " / " << c.override;
  }
}

TEST(SoftwareGlProfile, CutsShadowsAndScaleWhateverPresetIsPicked) {
  Engine engine;
  RenderSettings& s = engine.system<RenderSettings>();
  s.setSoftwareGl({true, 0.5f});
  for (int preset : {2, 0, 2}) {
    s.setQualityLevel(preset, true);
    EXPECT_EQ(s.quality().index, preset);
    EXPECT_FALSE(s.quality().shadows);
    EXPECT_FLOAT_EQ(s.quality().renderScale, 0.5f);
  }
  s.setSoftwareGl({});
  EXPECT_TRUE(s.quality().shadows) << "back to the high preset's own settings";
  EXPECT_FLOAT_EQ(s.quality().renderScale, 1.0f);
}

// Fills the picture with one colour: shows the overlay is drawn at full size, after the world.
class Corner : public RenderOverlay {
 public:
  int width = 0, height = 0;
  void drawOverlay(int w, int h) override {
    width = w;
    height = h;
  }
};

class ScaledWorld : public OffscreenFixture {};

TEST_F(ScaledWorld, TheWorldFillsThePictureAndOverlaysSeeTheFullSize) {
  Camera& cam = addCamera({0, 0, -5}, {0, 0, 0});
  cam.backgroundColor = {0.2f, 0.6f, 0.4f, 1};
  addMesh("Box", makeBox(), {0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
  addSun({30, 0, 0});
  Corner overlay;
  renderer->addOverlay(&overlay);
  PixelImage full = frame();
  settings->setSoftwareGl({true, 0.5f});
  PixelImage half = frame();
  renderer->removeOverlay(&overlay);
  ASSERT_EQ(half.width, kWidth);
  EXPECT_EQ(overlay.width, kWidth);
  EXPECT_EQ(overlay.height, kHeight);
  // Corners and centre match the full-size picture: stretched, not drawn into one corner.
  for (auto [x, y] : {std::pair{1, 1}, {kWidth - 2, kHeight - 2}, {kWidth / 2, kHeight / 2}})
    EXPECT_COLOR_NEAR(half.pixel(x, y), full.pixel(x, y), 0.05f) << x << ", " << y;
}

}  // namespace
}  // namespace dl::test
