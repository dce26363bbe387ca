// The look of a small riding scene at the window's default size, saved as a picture for people
// to look at (render-test.png in the build folder), and checked for what makes it read right.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/procedural_textures.h"
#include "offscreen_fixture.h"

namespace dl {
namespace {

using test::colorDistance;
using test::OffscreenFixture;

// Builds a small outdoor riding scene, renders it offscreen and checks the resulting picture along
// with the renderer's counters. The one test calls buildScene() first, steps frames so that the
// particles accumulate, and only then reads the pixels back. Object placement, light, camera and
// thresholds belong together: moving one thing in the scene can change what the sampled rows or
// the counters see.
class ShowcaseTest : public OffscreenFixture {
 protected:
  // The test samples pixels by fixed coordinates, such as column 640 and row 680, so these
  // dimensions and its loops must change together.
  ShowcaseTest() : OffscreenFixture(1280, 720) {}

  MeshRenderer& textured(const std::string& name, MeshPtr mesh, const Vec3& at, const Vec3& euler,
                         TexturePtr texture, const Color& tint, Vec2 tiling = {1, 1}) {
    MeshRenderer& r = addMesh(name, std::move(mesh), at, tint);
    r.transform().setEulerAngles(euler);
    r.material->mainTexture = std::move(texture);
    r.material->textureScale = tiling;
    return r;
  }

  void buildScene() {
    setSky({0.22f, 0.45f, 0.85f, 1}, {0.78f, 0.84f, 0.9f, 1});
    settings->ambientSkyColor = {0.45f, 0.52f, 0.62f, 1};
    settings->ambientGroundColor = {0.28f, 0.23f, 0.18f, 1};
    settings->fog = true;
    settings->fogColor = {0.78f, 0.84f, 0.9f, 1};
    settings->fogDensity = 0.006f;
    addSun({38, -110, 0}, 1.0f, true).color = {1, 0.95f, 0.85f, 1};

    TexturePtr dirt = makeDirtTexture(256, 11), wood = makeWoodTexture(128, 5);
    TexturePtr metal = makeMetalTexture(128, 2), grass = makeGrassTexture(256, 4);
    textured("Ground", makePlane({200, 200}, 4), {0, 0, 40}, {0, 0, 0}, grass, Color::white(),
             {24, 24});
    // With the box centred on its position, the slab spans y = 0 to 0.1; the skid marks rely on
    // that top height.
    textured("Track", makeBox({8, 0.1f, 120}), {0, 0.05f, 40}, {0, 0, 0}, dirt, Color::white(),
             {2, 30});
    textured("Ramp", makeWedge({6, 2.2f, 7}), {0, 1.15f, 18}, {0, 0, 0}, wood,
             {0.95f, 0.85f, 0.75f, 1}, {2, 2});
    textured("Landing", makeWedge({6, 2.2f, 9}), {0, 1.15f, 34}, {0, 180, 0}, wood,
             {0.95f, 0.85f, 0.75f, 1}, {2, 2});
    // Even i goes to x = -5.2 and odd i to +5.2, with z running from 6 to 33.5; barrels 0 and 3
    // get the red tint.
    for (int i = 0; i < 6; ++i) {
      float side = i % 2 ? 1.0f : -1.0f;
      Color tint = i % 3 == 0 ? Color{0.9f, 0.3f, 0.2f, 1} : Color{0.95f, 0.95f, 0.95f, 1};
      textured("Barrel", makeCylinder(0.45f, 1.1f, 20), {side * 5.2f, 0.55f, 6.0f + i * 5.5f},
               {0, 0, 0}, metal, tint);
    }
    // The first three crates stand in a staggered row. For i = 3 the z offset wraps to 0 and y
    // becomes 1.8, so the last one rests on the first, shifted 0.9 in x.
    for (int i = 0; i < 4; ++i)
      textured("Crate", makeBox({1.2f, 1.2f, 1.2f}),
               {-7.5f + i * 0.3f, 0.6f + (i == 3) * 1.2f, 26.0f + (i % 3) * 1.3f},
               {0, i * 17.0f, 0}, wood, Color::white());
    addMesh("Marker", makeSphere(0.35f, 20, 12), {3.5f, 2.6f, 12}, {1, 0.8f, 0.1f, 1})
        .material->emission = 0.6f;
    addMesh("Post", makeCapsule(0.15f, 2.6f, 12, 6), {3.5f, 1.3f, 12}, {0.2f, 0.2f, 0.22f, 1});

    // Two dark skid lines on the track, fading with their vertex alpha.
    auto skid = std::make_shared<Mesh>();
    skid->dynamic = true;
    for (float x : {-0.6f, 0.6f}) {
      // Both lines share one mesh, so the second must index from its own first vertex, 42, after
      // the 21 pairs of the first.
      uint32_t base = static_cast<uint32_t>(skid->vertices.size());
      for (int k = 0; k <= 20; ++k) {
        // z runs from 2 to 14 while alpha falls from 0.75 to 0; halfway, at k = 10, it is 0.375.
        float z = 2.0f + k * 0.6f, a = 0.75f * (1.0f - k / 20.0f);
        float wobble = 0.3f * std::sin(k * 0.4f);
        // y = 0.11 keeps the marks 0.01 above the track's top, so the two surfaces don't fight for
        // depth.
        skid->vertices.push_back({x + wobble - 0.12f, 0.11f, z});
        skid->vertices.push_back({x + wobble + 0.12f, 0.11f, z});
        skid->colors.push_back({0.08f, 0.06f, 0.05f, a});
        skid->colors.push_back({0.08f, 0.06f, 0.05f, a});
        // The first pair has no predecessor to join. After that, i is the newest left vertex: k =
        // 1 on the first line gives triangles 0, 2, 3 and 0, 3, 1.
        if (k > 0) {
          uint32_t i = base + 2 * k;
          skid->triangles.insert(skid->triangles.end(), {i - 2, i, i + 1, i - 2, i + 1, i - 1});
        }
      }
    }
    // Must follow the loops, since normals are derived from the finished vertices and triangles.
    skid->recalculateNormals();
    MeshRenderer& marks = addMesh("Skidmarks", skid, {0, 0, 0}, Color::white());
    marks.material->vertexColors = marks.material->transparent = true;
    marks.castShadows = false;

    GameObject& dustObject = createObject("Dust");
    dustObject.transform().setPosition({0.4f, 0.3f, 3});
    dustObject.transform().setEulerAngles({-20, 180, 0});
    auto& dust = dustObject.addComponent<ParticleEmitter>();
    // At 60 per second and a lifetime of 1.8 seconds the live count levels off near 108, well
    // above the 30 the test asks for.
    dust.rate = 60;
    dust.startColor = {0.72f, 0.6f, 0.46f, 0.55f};
    dust.startSpeed = 3.0f;
    dust.spread = 0.8f;
    dust.lifetime = 1.8f;
    dust.startSize = 0.3f;
    dust.endSize = 1.8f;

    // The scene's only point light, which the test's exact count of 1 depends on.
    GameObject& lamp = createObject("BrakeLight");
    lamp.transform().setPosition({-1.2f, 0.6f, 4});
    Light& brake = lamp.addComponent<Light>();
    brake.color = {1, 0.1f, 0.05f, 1};
    brake.range = 3;
    brake.intensity = 1.5f;

    Camera& cam = addCamera({7.5f, 3.2f, -4}, {-1.0f, 1.0f, 17}, 55);
    cam.farClipPlane = 400;
  }
};

TEST_F(ShowcaseTest, RidingSceneReadsAsSkyTrackRampsAndShadows) {
  buildScene();
  stepFrames(40);  // let the dust build up
  PixelImage image = renderer->readPixels();
  ASSERT_TRUE(writePng(std::string(DIRTLINE_BINARY_DIR) + "/render-test.png", image));

  const RenderStats& s = renderer->stats();
  EXPECT_TRUE(s.shadows);
  EXPECT_GT(s.particles, 30);
  EXPECT_EQ(s.pointLights, 1);
  // The scene adds 17 meshes: four ground and ramp pieces, six barrels, four crates, marker, post
  // and skid marks. Two may drop out before this fails.
  EXPECT_GE(s.meshesDrawn, 15);

  // Sky on top, blue and brighter up high; textured ground below (neighbouring pixels differ).
  Color zenith = image.pixel(640, 0);
  EXPECT_GT(zenith.b, zenith.r + 0.2f);
  double sum = 0, sumSquares = 0;
  for (int x = 0; x < 1280; ++x) {
    Color c = image.pixel(x, 680);
    double v = c.r + c.g + c.b;
    sum += v;
    sumSquares += v * v;
  }
  // Standard deviation of brightness along one row, as the root of the mean square minus the
  // squared mean.
  double mean = sum / 1280;
  EXPECT_GT(std::sqrt(sumSquares / 1280 - mean * mean), 0.03);  // a flat colour gives 0
  // The ramp's shadow darkens the grass beside it: the darkest ground pixels in the lower half
  // are well below the typical ones.
  float darkest = 3, typical = 0;
  int n = 0;
  // Every sixth pixel in both directions is enough: 50 rows of 214 samples.
  for (int y = 420; y < 720; y += 6)
    for (int x = 0; x < 1280; x += 6) {
      Color c = image.pixel(x, y);
      float v = c.r + c.g + c.b;
      darkest = std::min(darkest, v);
      typical += v;
      ++n;
    }
  // typical holds a sum until it is divided here. With a mean of 1.5, for example, at least one
  // sample must be below 0.9.
  EXPECT_LT(darkest, typical / n * 0.6f);
}

}  // namespace
}  // namespace dl
