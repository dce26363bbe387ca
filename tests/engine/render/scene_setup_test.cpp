// Camera choice, quality presets, light selection and draw batching: the CPU side of a frame.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/detail/draw_list.h"
#include "engine/render/detail/frame_view.h"
#include "engine/render/detail/scene_lights.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

using test::EngineFixture;

class SceneSetupTest : public EngineFixture {
 protected:
  Camera& camera(const char* name, float depth) {
    auto& c = createObject(name).addComponent<Camera>();
    c.depth = depth;
    return c;
  }
  Light& pointLight(const Vec3& at, float range) {
    GameObject& o = createObject("Lamp");
    o.transform().setPosition(at);
    auto& l = o.addComponent<Light>();
    l.range = range;
    return l;
  }
};

TEST_F(SceneSetupTest, MainCameraIsTheLiveOneWithHighestDepth) {
  EXPECT_EQ(Camera::main(engine), nullptr);
  Camera& a = camera("A", 0);
  Camera& b = camera("B", 2);
  Camera& c = camera("C", 2);  // a tie keeps the first
  EXPECT_EQ(Camera::main(engine), &b);
  b.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(engine), &c);
  c.setEnabled(false);
  EXPECT_EQ(Camera::main(engine), &a);
  c.setEnabled(true);
  b.gameObject().setActive(true);  // back after c, still first made: the tie is b's again
  EXPECT_EQ(Camera::main(engine), &b);
  destroy(b.gameObject());
  step(0.02f);
  EXPECT_EQ(Camera::main(engine), &c);
}

TEST_F(SceneSetupTest, QualityPresetsAndDeferredAntiAliasing) {
  struct Row {
    int asked, index;
    bool shadows;
  };
  RenderSettings& s = system<RenderSettings>();
  for (Row r :
       {Row{-1, 0, false}, Row{0, 0, false}, Row{1, 1, false}, Row{7, 2, true}, Row{2, 2, true}}) {
    s.setQualityLevel(r.asked, true);
    EXPECT_EQ(s.quality().index, r.index) << r.asked;
    EXPECT_EQ(s.quality().shadows, r.shadows) << r.asked;
  }
  EXPECT_GT(s.quality().antiAliasing, 0);
  EXPECT_GT(s.quality().shadowMapSize, 0);
  // Low: no shadows and a nearer horizon than medium.
  EXPECT_LT(RenderSettings::preset(0).drawDistance, RenderSettings::preset(1).drawDistance);

  s.setQualityLevel(0, false);  // anti-aliasing waits for the next reset, the rest applies
  EXPECT_EQ(s.quality().index, 0);
  EXPECT_FALSE(s.quality().shadows);
  EXPECT_GT(s.quality().antiAliasing, 0);
  EXPECT_EQ(s.pendingAntiAliasing(), 0);
  s.applyPendingChanges();
  EXPECT_EQ(s.quality().antiAliasing, 0);
}

TEST_F(SceneSetupTest, LightsKeepTheStrongestSunAndTheNearestVisiblePointLights) {
  FrameView view = makeFrameView({0, 1, 0}, Quat(1, 0, 0, 0), 60, 0.3f, 500, 1.5f);
  Frustum frustum = Frustum::fromMatrix(view.viewProjection);
  for (int i = 0; i < 12; ++i)
    pointLight({0, 1, 5.0f + 3.0f * i}, 2);
  pointLight({0, 1, -20}, 5);  // behind the camera
  Light& off = pointLight({0, 1, 3}, 2);
  off.intensity = 0;
  for (float intensity : {0.5f, 1.2f, 0.8f}) {
    GameObject& o = createObject("Sun");
    o.transform().setEulerAngles({50, intensity * 100, 0});
    auto& l = o.addComponent<Light>();
    l.type = LightType::Directional;
    l.intensity = intensity;
    l.shadows = intensity > 1;
  }

  SceneLights lights = gatherLights(engine, view, frustum, 8);
  ASSERT_TRUE(lights.hasSun);
  EXPECT_NEAR(lights.sunColor.x, 1.2f, 1e-6f);
  EXPECT_TRUE(lights.sunShadows);
  Vec3 sunForward = Euler(50, 120, 0) * kVecForward;
  EXPECT_VEC3_NEAR(lights.towardSun, -sunForward, 1e-5f);
  ASSERT_EQ(lights.points.size(), 8u);
  for (size_t i = 0; i < 8; ++i)
    EXPECT_FLOAT_EQ(lights.points[i].position.z, 5.0f + 3.0f * i);
  EXPECT_TRUE(gatherLights(engine, view, frustum, 0).points.empty());
}

TEST(FrameViewTest, LooksAlongForwardWithoutMirroring) {
  // Camera at the origin looking along +z: a point ahead projects to the centre, a point to the
  // right (+x) to the right half, one above to the top half.
  FrameView v = makeFrameView({0, 0, 0}, Quat(1, 0, 0, 0), 90, 0.1f, 100, 1);
  auto ndc = [&](Vec3 p) {
    Vec4 c = v.viewProjection * Vec4(p, 1);
    return Vec3(c) / c.w;
  };
  EXPECT_VEC3_NEAR(ndc({0, 0, 10}), Vec3(0, 0, ndc({0, 0, 10}).z), 1e-5f);
  EXPECT_NEAR(ndc({10, 0, 10}).x, 1.0f, 1e-5f);  // 45° right at a 90° field of view
  EXPECT_GT(ndc({0, 3, 10}).y, 0.0f);
  EXPECT_LT(ndc({0, 0, 1}).z, ndc({0, 0, 50}).z);

  Frustum f = Frustum::fromMatrix(v.viewProjection);
  EXPECT_TRUE(f.sphereVisible({0, 0, 10}, 0.1f));
  EXPECT_FALSE(f.sphereVisible({0, 0, -10}, 1));
  EXPECT_TRUE(f.sphereVisible({0, 0, -10}, 11));   // big enough to reach in
  EXPECT_FALSE(f.sphereVisible({0, 0, 200}, 50));  // past the far plane
}

TEST(FrameViewTest, SunShadowViewCoversTheGroundInFrontOfTheCamera) {
  FrameView cam = makeFrameView({0, 2, 0}, Quat(1, 0, 0, 0), 60, 0.3f, 500, 1.5f);
  SunShadowView sun = sunShadowView(cam, glm::normalize(Vec3(0.3f, -1, 0.2f)), 60, 2048);
  EXPECT_NEAR(sun.texelSize, 60.0f / 2048.0f, 1e-5f);
  auto inside = [&](Vec3 p) {
    Vec4 c = sun.viewProjection * Vec4(p, 1);
    return std::abs(c.x) <= 1 && std::abs(c.y) <= 1 && c.z >= -1 && c.z <= 1;
  };
  EXPECT_TRUE(inside({0, 0, 5}));
  EXPECT_TRUE(inside({0, 0, 50}));
  EXPECT_TRUE(inside({0, 20, 30}));  // a tall caster above the view
  EXPECT_FALSE(inside({0, 0, 200}));
  // A caster nearer the sun has the smaller depth.
  Vec4 top = sun.viewProjection * Vec4(0, 10, 20, 1),
       bottom = sun.viewProjection * Vec4(0, 0, 20, 1);
  EXPECT_LT(top.z, bottom.z);
}

TEST(DrawListTest, SameMeshAndMaterialStateShareOneRunWhateverTheColour) {
  GpuMesh box, ramp;
  Material plain, red, textured, clear;
  red.color = Color::red();
  textured.mainTexture = std::make_shared<Texture>("t", 1, 1);
  clear.transparent = true;
  std::vector<DrawItem> items;
  auto add = [&](const GpuMesh& m, const Material& mat) {
    DrawItem d;
    d.mesh = &m;
    d.material = &mat;
    items.push_back(d);
  };
  add(box, plain);
  add(ramp, plain);
  add(box, red);  // colour travels per instance
  add(box, textured);
  add(box, plain);
  add(ramp, textured);
  add(box, clear);
  sortForBatching(items);
  std::vector<DrawRun> runs = batchRuns(items);
  ASSERT_EQ(runs.size(), 5u);  // box plain/red, box textured, box clear, ramp plain, ramp tex
  size_t total = 0;
  for (const DrawRun& r : runs) {
    total += r.count;
    for (size_t i = r.first; i < r.first + r.count; ++i)
      EXPECT_TRUE(sameBatch(items[r.first], items[i]));
  }
  EXPECT_EQ(total, items.size());

  sortByMesh(items);
  EXPECT_EQ(meshRuns(items).size(), 2u);

  for (size_t i = 0; i < items.size(); ++i)
    items[i].distance2 = static_cast<float>((i * 5) % 7);
  sortBackToFront(items);
  for (size_t i = 1; i < items.size(); ++i)
    EXPECT_GE(items[i - 1].distance2, items[i].distance2);
}

}  // namespace
}  // namespace dl
