/*
 * Checks that a scrolling offset wraps to its fraction, from 0 up to but not including 1, and that
 * setting it through one renderer gives that renderer its own material, leaving the shared one as
 * it was.
 */
#include "engine/render/texture_offset.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

TEST(TextureOffset, WrapsIntoOneTextureWidthWithoutLosingPrecision) {
  struct Case {
    // A double near 7.2 million, the largest case, still resolves about 1e-9, far below the 1e-6
    // tolerance.
    double x;
    float wrapped;
  } cases[] = {
      {0.25, 0.25f},
      {-0.2, 0.8f},
      {3.75, 0.75f},
      {-1.0, 0.0f},
      {-1e-12, 0.0f},  // rounds to 1: the same as 0
      // Ten hours at -0.2 widths per second plus a quarter of a width: still exact.
      {-0.2 * 36000.0 + 0.25, 0.25f},
      {-0.2 * 36000.0 * 1000.0 - 0.5, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(wrapTextureOffset(c.x, 0).x, c.wrapped, 1e-6) << c.x;
  // Neither value has a fraction to keep, so both components fall back to 0.
  EXPECT_EQ(wrapTextureOffset(std::nan(""), INFINITY), Vec2(0, 0));
}

struct TextureOffsetScene : test::EngineFixture {};

TEST_F(TextureOffsetScene, WritesTheRenderersOwnMaterialCopy) {
  auto shared = std::make_shared<Material>();
  MeshRenderer& a = createObject("A").addComponent<MeshRenderer>();
  MeshRenderer& b = createObject("B").addComponent<MeshRenderer>();
  a.material = b.material = shared;
  setMainTextureOffset(a, -2.3, 0.5);
  EXPECT_NEAR(a.material->textureOffset.x, 0.7f, 1e-6);
  EXPECT_EQ(a.material->textureOffset.y, 0.5f);
  EXPECT_NE(a.material, shared);
  EXPECT_EQ(b.material->textureOffset, Vec2(0, 0));
}

}  // namespace
}  // namespace dl
