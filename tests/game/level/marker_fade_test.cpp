// Track markers fade out as the view comes near: shown in full far off, gone close by, smooth in
// between, each renderer keeping its own alpha and its own material.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "game/level/marker_fade.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

class MarkerFadeTest : public dl::test::EngineFixture {
 protected:
  void SetUp() override {
    camera = &createObject("Camera");
    camera->addComponent<dl::Camera>();
    marker = &createObject("Marker");
    marker->transform().setPosition({0, 1, 100});
    shared = std::make_shared<dl::Material>();
    shared->color = {0.1f, 0.4f, 1.0f, 1.0f};
    glow = std::make_shared<dl::Material>();
    glow->color = {1, 1, 1, 0.3f};
    glow->transparent = true;
    body = &part("Canister", shared);
    beam = &part("Beam", glow);
    fade = &marker->addComponent<MarkerFade>();
  }
  dl::MeshRenderer& part(const char* name, dl::MaterialPtr m) {
    dl::GameObject& o = createObject(name, &marker->transform());
    auto& r = o.addComponent<dl::MeshRenderer>();
    r.mesh = dl::makeBox({1, 1, 1});
    r.material = std::move(m);
    return r;
  }
  void viewFrom(float distance) {
    camera->transform().setPosition({0, 1, 100 - distance});
    stepFrames(1);
  }

  dl::GameObject *camera = nullptr, *marker = nullptr;
  dl::MaterialPtr shared, glow;
  dl::MeshRenderer *body = nullptr, *beam = nullptr;
  MarkerFade* fade = nullptr;
};

TEST_F(MarkerFadeTest, ShownFarFadedBetweenGoneNear) {
  const MarkerFadeSettings s;
  struct Case {
    float distance, alpha;
  };
  const float middle = (s.nearDistance + s.farDistance) * 0.5f;
  for (const Case& c : {Case{80, 1}, Case{s.farDistance, 1}, Case{middle, 0.5f},
                        Case{s.nearDistance, 0}, Case{2, 0}, Case{60, 1}}) {
    SCOPED_TRACE(c.distance);
    viewFrom(c.distance);
    EXPECT_NEAR(fade->alphaAt(c.distance), c.alpha, 1e-4f);
    EXPECT_NEAR(body->material->color.a, c.alpha, 1e-4f);
    EXPECT_NEAR(beam->material->color.a, 0.3f * c.alpha, 1e-4f);
    EXPECT_EQ(body->enabled(), c.alpha > 0);
    EXPECT_EQ(body->material->transparent, c.alpha < 1);  // opaque again once fully shown
    EXPECT_TRUE(beam->material->transparent);
  }
  // The fade starts and ends softly.
  EXPECT_LT(fade->alphaAt(s.nearDistance + 0.3f), 0.01f);
  EXPECT_GT(fade->alphaAt(s.farDistance - 0.3f), 0.99f);
  // The shared materials are left as they were, for every other marker.
  EXPECT_FLOAT_EQ(shared->color.a, 1.0f);
  EXPECT_FALSE(shared->transparent);
  EXPECT_FLOAT_EQ(glow->color.a, 0.3f);
}

}  // namespace
}  // namespace game
