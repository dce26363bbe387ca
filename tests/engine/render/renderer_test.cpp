// Pictures drawn off-screen (software GL) and checked pixel by pixel.
#include "engine/render/renderer.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/detail/frame_view.h"
#include "engine/render/detail/gl_quad_batch.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/procedural_textures.h"
#include "offscreen_fixture.h"

namespace dl {
namespace {

using test::colorDistance;
using test::kFrame;
using test::OffscreenFixture;

Color mixColor(const Color& a, const Color& b, float t) {
  return Color::lerp(a, b, t);
}

class RendererTest : public OffscreenFixture {
 protected:
  // Pixel where a world point lands for the main camera.
  glm::ivec2 pixelOf(const Vec3& world) {
    // Add a camera before calling this. The view is built from the camera's present state, so the
    // result fits a picture only if the camera has not changed since that frame.
    Camera* c = Camera::main(engine);
    FrameView v =
        makeFrameView(c->transform().position(), c->transform().rotation(), c->fieldOfView,
                      c->nearClipPlane, c->farClipPlane, static_cast<float>(kWidth) / kHeight);
    Vec4 clip = v.viewProjection * Vec4(world, 1);
    Vec2 ndc = Vec2(clip) / clip.w;
    // Maps -1..1 to pixels and flips y, because image rows run downward: the view centre (0, 0)
    // becomes (160, 120). The size comes from kWidth and kHeight, so it fits only the default
    // target.
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth),
            static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
  }
  Color at(const PixelImage& image, const Vec3& world) {
    glm::ivec2 p = pixelOf(world);
    return image.pixel(p.x, p.y);
  }
  // A wall filling the view of a camera at the origin looking along +z.
  MeshRenderer& wallInView(const Color& color) {
    // At the wall's front face, 4.95 m away, a 60° view is only about 5.7 m high and 7.6 m wide,
    // so the 40 m wall covers it all.
    addCamera({0, 0, 0}, {0, 0, 1});
    return addMesh("Wall", makeBox({40, 40, 0.1f}), {0, 0, 5}, color);
  }
  void darkWorld() {
    settings->ambientSkyColor = settings->ambientEquatorColor = settings->ambientGroundColor =
        Color::black();
  }
};

TEST_F(RendererTest, BoxInFrontOfTheCameraIsLitAndTheSkyIsAGradient) {
  const Color top{0.1f, 0.3f, 0.9f, 1}, horizon{0.8f, 0.85f, 0.9f, 1}, ground{0.3f, 0.5f, 0.3f, 1};
  setSky(top, horizon);
  settings->ambientGroundColor = ground;
  const Color boxColor{0.5f, 0.2f, 0.1f, 1};
  addCamera({0, 0, -5}, {0, 0, 0});
  addMesh("Box", makeBox(), {0, 0, 0}, boxColor);
  Light& sun = addSun({30, 0, 0});  // from behind the camera, 30° down
  PixelImage image = frame();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);

  // The front face looks at the camera (normal -z): ambient of a level normal is the equator
  // colour, plus the sun at cos 30°.
  float ndl = std::cos(glm::radians(30.0f));
  // Surface colour times the sum of ambient and sun. In red: 0.5 · (0.8 + 1 · 0.866) ≈ 0.83.
  Color lit{boxColor.r * (horizon.r + sun.intensity * ndl),
            boxColor.g * (horizon.g + sun.intensity * ndl),
            boxColor.b * (horizon.b + sun.intensity * ndl), 1};
  EXPECT_COLOR_NEAR(image.pixel(kWidth / 2, kHeight / 2), lit, 0.04f);
  // The box spans about ±23 pixels around the centre; 40 pixels off it is sky.
  EXPECT_GT(colorDistance(image.pixel(kWidth / 2 + 40, kHeight / 2), boxColor), 0.5f);

  // Corners show the sky by its formula: above the horizon toward the top colour with the
  // square root of the ray's height, below it toward the ground colour four times as fast.
  auto skyAt = [&](int x, int y) {
    // Rebuilds the view ray through the pixel's centre, hence the + 0.5, at a 60° field of view.
    // For pixel (0, 0) it gives tx ≈ -0.77, ty ≈ 0.57 and h ≈ 0.41, so the sky there is √0.41 ≈
    // 0.64 of the way to the top colour. In the lower corners -h · 4 passes 1 and is capped,
    // leaving the pure ground colour.
    float tx = std::tan(glm::radians(30.0f)) * kWidth / kHeight * ((x + 0.5f) / kWidth * 2 - 1);
    float ty = std::tan(glm::radians(30.0f)) * (1 - (y + 0.5f) / kHeight * 2);
    float h = ty / std::sqrt(tx * tx + ty * ty + 1);
    return h >= 0 ? mixColor(horizon, top, std::sqrt(h))
                  : mixColor(horizon, ground, std::min(-h * 4, 1.0f));
  };
  for (auto [x, y] :
       {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
    EXPECT_COLOR_NEAR(image.pixel(x, y), skyAt(x, y), 0.04f) << x << ", " << y;
  // Along a column away from the box: the top row is nearer the top colour than the horizon
  // row, which shows the horizon colour.
  Color topRow = image.pixel(10, 0), horizonRow = image.pixel(10, kHeight / 2 - 1);
  EXPECT_LT(colorDistance(topRow, top), colorDistance(horizonRow, top));
  // This row sits just above the horizon, but the square root rises steeply there: h ≈ 0.002
  // already mixes in about 4 % of the top colour, a distance near 0.055, which a tolerance of 0.04
  // would reject.
  EXPECT_COLOR_NEAR(horizonRow, horizon, 0.06f);
}

TEST_F(RendererTest, TheSkyShowsTheSunWhereItsLightComesFromAndCloudsWhenTheyCoverIt) {
  setSky({0.1f, 0.3f, 0.9f, 1}, {0.7f, 0.8f, 0.9f, 1});
  addSun({30, 0, 0});  // shines down along +z: it stands 30° up toward -z
  Camera& cam =
      addCamera({0, 0, 0}, {0, std::sin(glm::radians(30.0f)), -std::cos(glm::radians(30.0f))});
  PixelImage image = frame();
  const Color disc = image.pixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(std::min({disc.r, disc.g, disc.b}), 0.9f);  // white hot in the middle
  const Color glow = image.pixel(kWidth / 2 + 12, kHeight / 2), away = image.pixel(2, kHeight / 2);
  EXPECT_GT(glow.r, away.r + 0.1f);  // the glow warms the sky around the disc

  // Overhead, a full cover of red-lit clouds takes over the blue.
  cam.transform().lookAt({0, 10, 5});
  auto mean = [&](const PixelImage& image) {
    Color sum{0, 0, 0, 0};
    for (int y = 0; y < kHeight; y += 8)
      for (int x = 0; x < kWidth; x += 8) {
        const Color c = image.pixel(x, y);
        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
      }
    return sum;
  };
  const Color clear = mean(frame());
  EXPECT_GT(clear.b, clear.r * 2);
  settings->cloudCover = 1;
  settings->cloudColor = {1, 0.3f, 0.3f, 1};
  const Color cloudy = mean(frame());
  EXPECT_GT(cloudy.r, cloudy.b * 1.5f);
}

// A hazy surface takes only its share of the fog: far scenery stays a skyline in thick haze.
TEST_F(RendererTest, HazeScalesTheFogASurfaceTakes) {
  wallInView({0.2f, 0.8f, 0.2f, 1}).material->unlit = true;
  settings->fog = true;
  settings->fogColor = {0.8f, 0.8f, 0.8f, 1};
  // Fog is worked out at the vertices, the wall's corners 28.7 m off: k = 1 there, a third of
  // the colour left.
  settings->fogDensity = 1.0f / 28.72f;
  const Color fogged = frame().pixel(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(fogged.g - fogged.r, 0.6f * std::exp(-1.0f), 0.04f);
  engine.find("Wall")->getComponent<MeshRenderer>()->material->haze = 0.5f;
  const Color hazy = frame().pixel(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(hazy.g - hazy.r, 0.6f * std::exp(-0.25f), 0.04f);
}

// Water mirrors the sky by the angle it is seen at: hardly at all straight down, nearly all of it
// at a grazing angle, over its own deep colour.
TEST_F(RendererTest, WaterMirrorsTheSkyMoreAtGrazingAngles) {
  darkWorld();
  setSky({0.2f, 0.4f, 0.9f, 1}, {0.9f, 0.9f, 0.9f, 1});
  MeshRenderer& water = addMesh("Water", makePlane({400, 400}), {0, 0, 0}, {0.05f, 0.3f, 0.2f, 1});
  water.material->water = true;
  water.material->mainTexture = makeWaterTexture(64, 1);
  Camera& cam = addCamera({0, 10, 0}, {0, 0, 0.5f});
  const Color down = frame().pixel(kWidth / 2, kHeight / 2);
  EXPECT_LT(down.r + down.g + down.b, 0.3f);
  cam.transform().setPosition({0, 1, 0});
  cam.transform().lookAt({0, 0, 40});
  const Color grazing = frame().pixel(kWidth / 2, kHeight / 2 + 8);  // 4° under the horizon
  EXPECT_GT(grazing.r + grazing.g + grazing.b, 0.8f);
  EXPECT_GT(grazing.r, 0.5f);  // the pale sky at the horizon, not the water's own green
}

TEST_F(RendererTest, WithoutSkyBoxTheCameraBackgroundShows) {
  Camera& cam = addCamera({0, 0, -5}, {0, 0, 0});
  cam.backgroundColor = {0.2f, 0.6f, 0.4f, 1};
  PixelImage image = frame();
  EXPECT_COLOR_NEAR(image.pixel(0, 0), cam.backgroundColor, 0.01f);
  EXPECT_COLOR_NEAR(image.pixel(kWidth - 1, kHeight - 1), cam.backgroundColor, 0.01f);
}

TEST_F(RendererTest, HighestDepthCameraAndItsFieldOfViewDecide) {
  addMesh("Box", makeBox(), {0, 0, 0}, Color::white()).material->unlit = true;
  Camera& away = addCamera({0, 0, -5}, {0, 0, -10});  // looks away from the box
  away.depth = 1;
  Camera& toward = addCamera({0, 0, -5}, {0, 0, 0});
  toward.backgroundColor = away.backgroundColor = Color::black();
  // toward still has its default depth, and away's 1 beats it, so the box is behind the camera
  // that draws.
  EXPECT_COLOR_NEAR(frame().pixel(kWidth / 2, kHeight / 2), Color::black(), 0.01f);
  toward.depth = 2;
  EXPECT_COLOR_NEAR(frame().pixel(kWidth / 2, kHeight / 2), Color::white(), 0.01f);
  // A box of 1 m at 4.5 m fills 2·atan(0.5/4.5) ≈ 12.7° of the field of view.
  auto boxRows = [&](float fov) {
    // Counts the bright pixels in the centre column. At 60° that is 240 · tan 6.34° / tan 30° ≈ 46
    // rows; at 20° the same box takes about 151.
    toward.fieldOfView = fov;
    PixelImage image = frame();
    int rows = 0;
    for (int y = 0; y < kHeight; ++y)
      rows += image.pixel(kWidth / 2, y).r > 0.5f;
    return rows;
  };
  EXPECT_NEAR(boxRows(60), kHeight * std::tan(glm::radians(6.34f)) / std::tan(glm::radians(30.0f)),
              2.0);
  EXPECT_GT(boxRows(20), 2 * boxRows(60));
  toward.farClipPlane = 3;  // the box is now beyond the far plane
  EXPECT_COLOR_NEAR(frame().pixel(kWidth / 2, kHeight / 2), Color::black(), 0.01f);
}

TEST_F(RendererTest, DynamicMeshChangesReachThePicture) {
  Camera& cam = addCamera({0, 0, -5}, {0, 0, 0});
  cam.backgroundColor = Color::black();
  auto mesh = std::make_shared<Mesh>();
  mesh->dynamic = true;
  auto quad = [&](float x0, float x1, Color c) {
    // Replaces the geometry in place, with the corners clockwise as the camera sees them so that
    // the front face shows.
    mesh->vertices = {{x0, -1, 0}, {x0, 1, 0}, {x1, 1, 0}, {x1, -1, 0}};
    mesh->colors.assign(4, c);
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->recalculateNormals();
    // Comes last, once the new data is complete: it is what tells the renderer to upload the mesh
    // again.
    mesh->markChanged();
  };
  quad(-2, -0.5f, {0, 1, 0, 1});
  MeshRenderer& r = addMesh("Skid", mesh, {0, 0, 0}, Color::white());
  r.material->unlit = true;
  r.material->vertexColors = true;
  PixelImage first = frame();
  EXPECT_COLOR_NEAR(at(first, {-1, 0, 0}), Color::green(), 0.02f);
  EXPECT_COLOR_NEAR(at(first, {1, 0, 0}), Color::black(), 0.02f);
  // The counter runs on over frames instead of starting anew, so later checks compare against this
  // value.
  int uploads = renderer->stats().meshUploads;

  frame();  // unchanged: not uploaded again
  EXPECT_EQ(renderer->stats().meshUploads, uploads);

  quad(0.5f, 2, {1, 0, 0, 0.5f});  // moved, red at half alpha: a fading skid mark
  // Alpha counts only on a transparent material. The flat quad is one layer, so half red over
  // black gives 0.5 red.
  r.material->transparent = true;
  PixelImage second = frame();
  EXPECT_EQ(renderer->stats().meshUploads, uploads + 1);
  EXPECT_COLOR_NEAR(at(second, {-1, 0, 0}), Color::black(), 0.02f);
  EXPECT_COLOR_NEAR(at(second, {1, 0, 0}), (Color{0.5f, 0, 0, 1}), 0.03f);
}

// A black sheet at half alpha over a grey wall halves the grey, wherever the alpha comes from:
// the material's colour, the mesh's vertex colours or the texture. Over a black background the
// three are alike even when the blend is wrong, so the wall behind has to be lit.
TEST_F(RendererTest, TransparentSheetsBlendOverWhatIsBehindThem) {
  struct AlphaFrom {
    const char* name;
    std::function<void(Mesh&, Material&)> setup;
  };
  const AlphaFrom cases[] = {
      {"material colour",
       [](Mesh&, Material& m) {
         m.color = {0, 0, 0, 0.5f};
       }},
      {"vertex colours",
       [](Mesh& mesh, Material& m) {
         mesh.colors.assign(mesh.vertices.size(), Color{1, 1, 1, 0.5f});
         m.vertexColors = true;
       }},
      {"texture",
       [](Mesh&, Material& m) {
         auto t = std::make_shared<Texture>("half", 2, 2);
         t->fill({1, 1, 1, 0.5f});
         m.mainTexture = t;
       }},
  };
  Camera& cam = addCamera({0, 0, -8}, {0, 0, 0});
  cam.backgroundColor = Color::black();
  addMesh("Wall", makeBox({40, 40, 0.1f}), {0, 0, 3}, {0.6f, 0.6f, 0.6f, 1}).material->unlit = true;
  float x = -3;
  for (const AlphaFrom& c : cases) {
    auto sheet = std::make_shared<Mesh>();
    sheet->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    sheet->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    sheet->triangles = {0, 1, 2, 0, 2, 3};
    sheet->recalculateNormals();
    MeshRenderer& r = addMesh(c.name, sheet, {x, 0, 0}, Color::black());
    r.material->unlit = r.material->transparent = true;
    c.setup(*sheet, *r.material);
    x += 3;
  }
  PixelImage image = frame();
  x = -3;
  for (const AlphaFrom& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_COLOR_NEAR(at(image, {x, 0, 0}), (Color{0.3f, 0.3f, 0.3f, 1}), 0.04f);
    EXPECT_COLOR_NEAR(at(image, {x + 1.5f, 0, 0}), (Color{0.6f, 0.6f, 0.6f, 1}), 0.03f);
    x += 3;
  }
}

TEST_F(RendererTest, SunShadowsOnlyInTheHighPresetAndOnlyFromACastingSun) {
  settings->ambientSkyColor = {0.3f, 0.3f, 0.3f, 1};
  addMesh("Ground", makePlane({40, 40}), {0, 0, 0}, {0.7f, 0.7f, 0.7f, 1});
  addMesh("Tower", makeBox({1, 3, 1}), {0, 1.5f, 0}, {0.4f, 0.4f, 0.8f, 1});
  // Sunlight travels down and toward +z: the tower's shadow reaches to z ≈ 0.5 + 3·tan 30°.
  Light& sun = addSun({60, 0, 0}, 1.0f, true);
  addCamera({0, 8, 8}, {0, 0, 0});
  // Both points lie at z = 1.5. The shadow runs to z ≈ 0.5 + 1.73 = 2.23 but is only as wide as
  // the tower, from x = -0.5 to 0.5, so x = 3 stays in the sun.
  const Vec3 shaded{0, 0, 1.5f}, open{3, 0, 1.5f};

  struct Row {
    int preset;
    bool sunCasts;
    bool expectShadow;
  };
  // Only the first row meets both conditions. The second and third change the preset alone, the
  // last one the sun alone.
  for (Row row :
       {Row{2, true, true}, Row{0, true, false}, Row{1, true, false}, Row{2, false, false}}) {
    settings->setQualityLevel(row.preset, true);
    sun.shadows = row.sunCasts;
    PixelImage image = frame();
    Color inShadow = at(image, shaded), inSun = at(image, open);
    EXPECT_EQ(renderer->stats().shadows, row.expectShadow) << "preset " << row.preset;
    if (row.expectShadow) {
      // In the sun the ground reaches 0.7 · (0.3 + sin 60°) ≈ 0.82, against 0.7 · 0.3 = 0.21 in
      // the shadow, so the factor 0.6 leaves a wide margin.
      EXPECT_LT(inShadow.r, inSun.r * 0.6f) << "preset " << row.preset;
      // The shadow is ambient light only.
      EXPECT_NEAR(inShadow.r, 0.7f * 0.3f, 0.04f);
    } else {
      EXPECT_COLOR_NEAR(inShadow, inSun, 0.03f);
    }
  }
}

TEST_F(RendererTest, PointLightsLightWhatIsWithinTheirRange) {
  darkWorld();
  addMesh("Ground", makePlane({40, 40}), {0, 0, 0}, Color::white());
  addCamera({0, 6, -6}, {0, 0, 0});
  GameObject& lamp = createObject("BrakeLight");
  lamp.transform().setPosition({0, 1, 0});
  Light& light = lamp.addComponent<Light>();
  light.color = Color::red();
  light.range = 3;
  light.intensity = 2;

  PixelImage image = frame();
  Color under = at(image, {0, 0, 0}), edge = at(image, {0, 0, 2}), outside = at(image, {5, 0, 0});
  // Straight below, 1 m down with range 3: (1 - 1/9)² · 2 ≈ 1.58, clamped to full red.
  EXPECT_GT(under.r, 0.95f);
  EXPECT_LT(under.g, 0.02f);
  EXPECT_GT(edge.r, 0.02f);
  EXPECT_LT(edge.r, under.r);
  EXPECT_COLOR_NEAR(outside, Color::black(), 0.01f);

  // A box whose centre is out of range but whose near face is in it still takes the light
  // (1.3 m past the lamp's reach, its face 0.2 m inside it); far scenery never does.
  MeshRenderer& box = addMesh("Crate", makeBox({1, 1, 1}), {0, 0.5f, 3.3f}, Color::white());
  light.intensity = 60;
  const Vec3 face{0, 0.5f, 2.8f};
  EXPECT_GT(at(frame(), face).r, 0.2f);
  box.material->farScenery = true;
  EXPECT_COLOR_NEAR(at(frame(), face), Color::black(), 0.01f);
  box.setEnabled(false);

  light.intensity = 0;
  EXPECT_COLOR_NEAR(at(frame(), {0, 0, 0}), Color::black(), 0.01f);

  for (int i = 0; i < 11; ++i) {
    GameObject& o = createObject("Police");
    o.transform().setPosition({i - 5.0f, 0.5f, 1});
    o.addComponent<Light>().range = 2;
  }
  frame();
  EXPECT_EQ(renderer->stats().pointLights, 8);
  settings->setQualityLevel(0, true);
  frame();
  EXPECT_EQ(renderer->stats().pointLights, RenderSettings::preset(0).maxPointLights);
}

struct MaterialCase {
  const char* name;
  // Runs inside the test body on a white wall that no light reaches, and may change both the
  // material and the scene's settings.
  std::function<void(Material&, RenderSettings&)> setup;
  Color expected;
};

class MaterialLookTest : public RendererTest, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(MaterialLookTest, CentreOfAWallFillingTheView) {
  const MaterialCase& c = GetParam();
  darkWorld();
  MeshRenderer& wall = wallInView(Color::white());
  Camera::main(engine)->backgroundColor = Color::black();
  c.setup(*wall.material, *settings);
  EXPECT_COLOR_NEAR(frame().pixel(kWidth / 2, kHeight / 2), c.expected, 0.03f);
}

TexturePtr halves() {  // left half red, right half green
  auto t = std::make_shared<Texture>("halves", 2, 1);
  t->setPixel(0, 0, Color::red());
  t->setPixel(1, 0, Color::green());
  // Without interpolation each texel stays one flat colour, so a sample is plain red or plain
  // green instead of a mix near the seam.
  t->smooth = false;
  return t;
}

const MaterialCase kMaterials[] = {
    {"unlit",
     [](Material& m, RenderSettings&) {
       m.unlit = true, m.color = {0.2f, 0.4f, 0.6f, 1};
     },
     {0.2f, 0.4f, 0.6f, 1}},
    {"dark_without_light", [](Material&, RenderSettings&) {}, Color::black()},
    {"ambient_equator_on_a_level_normal",
     [](Material& m, RenderSettings& s) {
       m.color = {0.5f, 1, 1, 1};
       s.ambientEquatorColor = {0.6f, 0.4f, 0.2f, 1};
       // A level normal must take nothing from the sky colour; any share of this white would lift
       // the result above (0.5 · 0.6, 0.4, 0.2).
       s.ambientSkyColor = Color::white();
     },
     {0.3f, 0.4f, 0.2f, 1}},
    {"emission",
     [](Material& m, RenderSettings&) {
       m.color = {0.3f, 0.5f, 0.2f, 1}, m.emission = 1;
     },
     {0.3f, 0.5f, 0.2f, 1}},
    // Transparent surfaces show both faces: the wall's front and back each blend half over black.
    {"transparent_half",
     [](Material& m, RenderSettings&) {
       m.unlit = m.transparent = true;
       // The first layer gives 0.5 over black, the second 0.5 + 0.5 · 0.5 = 0.75.
       m.color = {1, 1, 1, 0.5f};
     },
     {0.75f, 0.75f, 0.75f, 1}},
    {"opaque_ignores_alpha",
     [](Material& m, RenderSettings&) {
       m.unlit = true;
       m.color = {1, 1, 1, 0.2f};
     },
     Color::white()},
    // The wall's front face maps u across 40 m; the centre is where the two halves meet, so
    // look just right of it through the offset: +0.25 shifts the green half under the centre.
    {"texture_offset",
     [](Material& m, RenderSettings&) {
       m.unlit = true;
       m.mainTexture = halves();
       m.textureOffset = {0.25f, 0};
     },
     Color::green()},
    {"texture_scale",
     [](Material& m, RenderSettings&) {
       m.unlit = true;
       m.mainTexture = halves();
       m.textureScale = {0.5f, 1};  // the centre (u = 0.5) now reads u = 0.25: red
     },
     Color::red()},
    {"fog",
     [](Material& m, RenderSettings& s) {
       m.unlit = true;
       s.fog = true;
       s.fogColor = {0.7f, 0.2f, 0.9f, 1};
       s.fogDensity = 1.0f;  // at 5 m: exp(-25), all fog
     },
     {0.7f, 0.2f, 0.9f, 1}},
};

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Materials, MaterialLookTest, ::testing::ValuesIn(kMaterials),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, IdenticalMeshesShareDrawCallsAndOffscreenOnesAreSkipped) {
  addCamera({0, 10, -30}, {0, 0, 0});
  MeshPtr box = makeBox();
  auto shared = std::make_shared<Material>();
  for (int i = 0; i < 50; ++i) {
    MeshRenderer& r =
        addMesh("Box", box, {(i % 10) * 2.0f - 9, 0, (i / 10) * 2.0f}, Color::white());
    r.material = shared;
    // Has to follow the assignment of shared, which would otherwise replace the copy. Every second
    // box then has a material of its own that differs in colour alone, and that must not split the
    // draw call.
    if (i % 2) r.ownMaterial().color = {0.2f * (i % 5), 0.5f, 0.5f, 1};  // colour only
  }
  addMesh("Behind", box, {0, 0, -60}, Color::white()).material = shared;
  frame();
  // The box behind the camera is the 51st and must not count.
  EXPECT_EQ(renderer->stats().meshesDrawn, 50);
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  EXPECT_EQ(renderer->stats().triangles, 50 * 12);
}

TEST_F(RendererTest, FarMeshesTakeOverBeyondTheirDistance) {
  addCamera({0, 0, -10}, {0, 0, 0});
  MeshPtr fine = makeSphere(1, 16, 10), coarse = makeSphere(1, 8, 6);
  for (float z : {0.0f, 50.0f}) {  // bounds 9 m and 59 m away
    MeshRenderer& r = addMesh("Ball", fine, {0, 0, z}, Color::white());
    r.farMesh = coarse;
    // The threshold lies between 9 and 59, so each ball uses a different mesh: 2 · 16 · 9 = 288
    // triangles for the fine one and 2 · 8 · 5 = 80 for the coarse one, 368 in all.
    r.farDistance = 30;
  }
  frame();
  EXPECT_EQ(renderer->stats().meshesDrawn, 2);
  EXPECT_EQ(renderer->stats().triangles,
            static_cast<int>(fine->triangles.size() + coarse->triangles.size()) / 3);
}

TEST_F(RendererTest, OverlaysDrawOverTheSceneUntilRemoved) {
  struct Corner : RenderOverlay {
    // Built inside the test body, after SetUp has created the GL context the batch draws with.
    GlQuadBatch batch;
    int width = 0, height = 0, calls = 0;
    void drawOverlay(int w, int h) override {
      width = w, height = h, ++calls;
      batch.begin(w, h);
      batch.drawRect(nullptr, {0, 0}, {w / 4.0f, h / 4.0f}, {0, 1, 0, 1});
      // Covers rows 120 to 180, where row 150 is read below: half white over the red box gives (1,
      // 0.5, 0.5).
      batch.drawRect(nullptr, {0, h / 2.0f}, {w / 4.0f, h * 0.75f}, {1, 1, 1, 0.5f});
      batch.end();
    }
  } overlay;
  ASSERT_TRUE(overlay.batch.ready());
  Camera& cam = addCamera({0, 0, -5}, {0, 0, 0});
  cam.backgroundColor = Color::black();
  addMesh("Box", makeBox({20, 20, 1}), {0, 0, 2}, Color::red()).material->unlit = true;
  renderer->addOverlay(&overlay);
  renderer->addOverlay(&overlay);  // once only
  PixelImage image = frame();
  EXPECT_EQ(overlay.calls, 1);
  EXPECT_EQ(overlay.width, kWidth);
  EXPECT_EQ(overlay.height, kHeight);
  EXPECT_COLOR_NEAR(image.pixel(5, 5), Color::green(), 0.01f);  // top-left: y runs down
  EXPECT_COLOR_NEAR(image.pixel(5, kHeight * 5 / 8), (Color{1, 0.5f, 0.5f, 1}), 0.02f);
  EXPECT_COLOR_NEAR(image.pixel(kWidth / 2, kHeight / 2), Color::red(), 0.01f);
  EXPECT_EQ(image.pixel(5, 5).a, 1.0f);

  // The renderer was given a pointer to a local object, so it has to be taken back before the test
  // returns.
  renderer->removeOverlay(&overlay);
  EXPECT_COLOR_NEAR(frame().pixel(5, 5), Color::red(), 0.01f);
  EXPECT_EQ(overlay.calls, 1);
}

TEST_F(RendererTest, WithoutACameraThePictureIsBlackButOverlaysStillDraw) {
  struct Fill : RenderOverlay {
    GlQuadBatch batch;
    void drawOverlay(int w, int h) override {
      batch.begin(w, h);
      batch.drawRect(nullptr, {0, 0}, {10, 10}, Color::white());
      batch.end();
    }
  } overlay;
  renderer->addOverlay(&overlay);
  PixelImage image = frame();
  EXPECT_COLOR_NEAR(image.pixel(kWidth / 2, kHeight / 2), Color::black(), 0.01f);
  EXPECT_COLOR_NEAR(image.pixel(2, 2), Color::white(), 0.01f);
  renderer->removeOverlay(&overlay);
}

TEST_F(RendererTest, QuadBatchTexturesClipAndBatches) {
  struct Pictures : RenderOverlay {
    GlQuadBatch batch;
    // Qualified because the member hides the function of the same name.
    TexturePtr halves = dl::halves();
    int calls = 0;
    void drawOverlay(int w, int h) override {
      batch.begin(w, h);
      batch.drawRect(halves, {0, 0}, {100, 50}, Color::white());                    // red | green
      batch.drawRect(halves, {0, 60}, {100, 110}, Color::white(), {1, 0}, {0, 1});  // mirrored
      batch.setClip(PixelRect{200, 0, 20, 20});
      // The clip covers x 200 to 220 and y 0 to 20. Of the pixels read below, (210, 10) is inside
      // it, while (160, 10) and (210, 30) are within this rectangle but outside the clip.
      batch.drawRect(nullptr, {150, 0}, {320, 240}, Color::white());  // only 20×20 shows
      batch.end();
      calls = batch.drawCalls();
    }
  } overlay;
  Camera& cam = addCamera({0, 0, -5}, {0, 0, 0});
  cam.backgroundColor = Color::black();
  renderer->addOverlay(&overlay);
  PixelImage image = frame();
  EXPECT_COLOR_NEAR(image.pixel(10, 25), Color::red(), 0.01f);
  EXPECT_COLOR_NEAR(image.pixel(90, 25), Color::green(), 0.01f);
  EXPECT_COLOR_NEAR(image.pixel(10, 85), Color::green(), 0.01f);
  EXPECT_COLOR_NEAR(image.pixel(210, 10), Color::white(), 0.01f);
  EXPECT_COLOR_NEAR(image.pixel(160, 10), Color::black(), 0.01f);
  EXPECT_COLOR_NEAR(image.pixel(210, 30), Color::black(), 0.01f);
  EXPECT_EQ(overlay.calls, 2);  // the two pictures share a call; the clip starts another
  renderer->removeOverlay(&overlay);
}

TEST_F(RendererTest, ParticlesDrawAsSoftBlendedPuffs) {
  Camera& cam = addCamera({0, 0, -5}, {0, 0, 0});
  cam.backgroundColor = Color::black();
  GameObject& o = createObject("Dust");
  auto& dust = o.addComponent<ParticleEmitter>();
  dust.rate = 0;
  dust.startSpeed = 0;
  dust.gravity = Vec3(0);
  dust.startSize = dust.endSize = 2;
  dust.startColor = {1, 0.8f, 0.2f, 1};
  dust.lifetime = 100;
  dust.emit(1);
  stepFrames(10);  // past the fade-in
  PixelImage image = frame();
  EXPECT_EQ(renderer->stats().particles, 1);
  Color centre = image.pixel(kWidth / 2, kHeight / 2);
  Color nearRim = at(image, {0.8f, 0, 0});
  EXPECT_GT(centre.r, 0.7f);
  EXPECT_NEAR(centre.g / centre.r, 0.8f, 0.03f);
  EXPECT_GT(nearRim.r, 0.0f);
  EXPECT_LT(nearRim.r, centre.r * 0.5f);  // soft edge
  EXPECT_COLOR_NEAR(at(image, {1.2f, 0, 0}), Color::black(), 0.01f);

  o.setActive(false);  // an inactive emitter draws nothing
  frame();
  EXPECT_EQ(renderer->stats().particles, 0);
}

TEST_F(RendererTest, StreakingParticlesDrawAsThinLinesAlongTheirMotion) {
  Camera& cam = addCamera({0, 0, -5}, {0, 0, 0});
  cam.backgroundColor = Color::black();
  GameObject& o = createObject("Rain");
  o.transform().setPosition({0, 2, 0});
  o.transform().setRotation(Euler(90, 0, 0));  // forward is down
  auto& drops = o.addComponent<ParticleEmitter>();
  drops.rate = 0;
  drops.startSpeed = 1;
  drops.spread = 0;
  drops.gravity = Vec3(0);
  drops.startSize = drops.endSize = 0.05f;
  drops.startColor = Color::white();
  drops.lifetime = 100;
  drops.streak = 2.0f;  // about 2 m long at 1 m/s
  drops.emit(1);
  stepFrames(10);  // past the fade-in
  const Vec3 middle = drops.particles()[0].position;
  const float half = glm::length(drops.particles()[0].velocity) * drops.streak * 0.5f;
  PixelImage streak = frame();
  for (float along : {-0.4f, 0.0f, 0.4f})  // bright down its length...
    EXPECT_GT(at(streak, middle + Vec3(0, along * half, 0)).r, 0.1f) << along;
  EXPECT_COLOR_NEAR(at(streak, middle + Vec3(0, 1.3f * half, 0)), Color::black(), 0.01f);
  for (float side : {-0.3f, 0.3f})  // ...and thin across
    EXPECT_COLOR_NEAR(at(streak, middle + Vec3(side, 0, 0)), Color::black(), 0.01f) << side;

  drops.streak = 0;  // the same particle as a square of its size: a dot
  PixelImage dot = frame();
  EXPECT_COLOR_NEAR(at(dot, middle + Vec3(0, 0.4f * half, 0)), Color::black(), 0.01f);
}

TEST_F(RendererTest, NothingBreaksWhenMeshesMaterialsOrTexturesGoAway) {
  addCamera({0, 0, -5}, {0, 0, 0});
  MeshRenderer& r = addMesh("Box", makeBox(), {0, 0, 0}, Color::white());
  r.material->mainTexture = makeCheckerTexture(8, 2, Color::white(), Color::black());
  addMesh("Empty", std::make_shared<Mesh>(), {0, 0, 0}, Color::white());
  MeshRenderer& bare = addMesh("NoMaterial", makeBox(), {2, 0, 0}, Color::white());
  bare.material.reset();
  auto broken = std::make_shared<Mesh>();
  broken->vertices = {{0, 0, 0}, {1, 0, 0}};
  broken->triangles = {0, 1, 7};  // index out of range: skipped, not read
  addMesh("Broken", broken, {0, 0, 0}, Color::white());
  frame();
  EXPECT_EQ(renderer->stats().meshesDrawn, 2);
  for (int i = 0; i < 130; ++i) {  // long enough for the caches to collect
    r.mesh = makeBox();
    r.material->mainTexture = makeCheckerTexture(8, 2, Color::white(), Color::black());
    step(kFrame);
  }
  destroy(r.gameObject());
  stepFrames(2);
  EXPECT_EQ(renderer->stats().meshesDrawn, 1);
}

TEST_F(RendererTest, PictureSavesAsPng) {
  addCamera({0, 0, -5}, {0, 0, 0});
  addMesh("Box", makeBox(), {0, 0, 0}, Color::red());
  PixelImage image = frame();
  std::string path = std::string(DIRTLINE_BINARY_DIR) + "/render-roundtrip.png";
  ASSERT_TRUE(writePng(path, image));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char header[8] = {};
  EXPECT_EQ(std::fread(header, 1, 8, f), 8u);
  std::fclose(f);
  // A PNG file starts with an 8-byte signature whose bytes 1 to 3 spell PNG.
  EXPECT_EQ(header[1], 'P');
  // Failure has to come back as false: first for a directory that does not exist, then for an
  // image without pixels.
  EXPECT_FALSE(writePng("/nonexistent-dir/x.png", image));
  EXPECT_FALSE(writePng(path, PixelImage{}));
}

}  // namespace
}  // namespace dl
