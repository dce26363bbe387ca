#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/primitives.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

using test::EngineFixture;

TEST(MeshTest, RecalculateNormalsFollowsClockwiseFrontFaces) {
  Mesh m;
  // A quad on the ground, clockwise seen from above (x right, z up the page): faces up.
  m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
  m.triangles = {0, 1, 2, 0, 2, 3};
  m.recalculateNormals();
  ASSERT_EQ(m.normals.size(), 4u);
  for (const Vec3& n : m.normals)
    EXPECT_VEC3_NEAR(n, Vec3(0, 1, 0), 1e-6f);
  // Reversed winding faces down.
  m.triangles = {0, 2, 1, 0, 3, 2};
  m.recalculateNormals();
  EXPECT_VEC3_NEAR(m.normals[0], Vec3(0, -1, 0), 1e-6f);
}

TEST(MeshTest, SharedVertexNormalsAverageByArea) {
  Mesh m;
  // A roof ridge: two mirrored slopes meet at vertices 0 and 1; vertex 0 touches two triangles
  // of each, vertex 3 only the right slope.
  m.vertices = {{0, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 0, 0}, {-1, 0, 1}, {-1, 0, 0}};
  m.triangles = {0, 1, 2, 0, 2, 3, 0, 4, 1, 0, 5, 4};
  m.recalculateNormals();
  EXPECT_VEC3_NEAR(m.normals[0], Vec3(0, 1, 0), 1e-5f);
  EXPECT_VEC3_NEAR(m.normals[3], glm::normalize(Vec3(1, 1, 0)), 1e-5f);
  // Indices past the vertex list are ignored rather than read.
  m.triangles.insert(m.triangles.end(), {0, 1, 99});
  m.recalculateNormals();
  EXPECT_VEC3_NEAR(m.normals[0], Vec3(0, 1, 0), 1e-5f);
}

TEST(MeshTest, BoundsCoverVertices) {
  Mesh m;
  m.recalculateBounds();
  EXPECT_EQ(m.boundsMin, Vec3(0));
  m.vertices = {{1, 2, 3}, {-1, 5, 0}, {0, -2, 7}};
  m.recalculateBounds();
  EXPECT_EQ(m.boundsMin, Vec3(-1, -2, 0));
  EXPECT_EQ(m.boundsMax, Vec3(1, 5, 7));
}

class MeshRendererTest : public EngineFixture {};

TEST_F(MeshRendererTest, OwnMaterialCopiesOnceAndKeepsChangesLocal) {
  auto shared = std::make_shared<Material>();
  shared->color = Color::red();
  auto& a = createObject("A").addComponent<MeshRenderer>();
  auto& b = createObject("B").addComponent<MeshRenderer>();
  a.material = b.material = shared;

  Material& own = a.ownMaterial();
  own.color = Color::green();
  EXPECT_EQ(shared->color, Color::red());
  EXPECT_EQ(b.material, shared);
  EXPECT_EQ(&a.ownMaterial(), &own);  // no second copy
  EXPECT_EQ(a.material->color, Color::green());

  // A material assigned later is shared again until the next ownMaterial().
  a.material = shared;
  EXPECT_NE(&a.ownMaterial(), shared.get());
  EXPECT_EQ(a.material->color, Color::red());

  auto& c = createObject("C").addComponent<MeshRenderer>();
  EXPECT_EQ(c.ownMaterial().color, Color::white());  // none yet: a fresh default
}

}  // namespace
}  // namespace dl
