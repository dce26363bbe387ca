#include "engine/render/primitives.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/engine_fixture.h"

namespace dl {
namespace {

struct Shape {
  const char* name;
  std::function<MeshPtr()> build;
  size_t vertices, triangles;
  Vec3 boundsMin, boundsMax;
  // For round shapes: normals point away from the axis (or centre) through this point.
  bool radial;
};

class PrimitiveTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveTest, CountsBoundsAndConsistentSurface) {
  const Shape& s = GetParam();
  MeshPtr m = s.build();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->vertices.size(), s.vertices);
  EXPECT_EQ(m->triangles.size(), s.triangles * 3);
  EXPECT_EQ(m->normals.size(), m->vertices.size());
  EXPECT_EQ(m->uv.size(), m->vertices.size());
  EXPECT_EQ(m->tangents.size(), m->vertices.size());
  EXPECT_VEC3_NEAR(m->boundsMin, s.boundsMin, 1e-4f);
  EXPECT_VEC3_NEAR(m->boundsMax, s.boundsMax, 1e-4f);

  for (size_t i = 0; i < m->vertices.size(); ++i) {
    EXPECT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-4f) << "vertex " << i;
    Vec3 t(m->tangents[i]);
    EXPECT_NEAR(glm::length(t), 1.0f, 1e-4f) << "vertex " << i;
    EXPECT_NEAR(glm::dot(t, m->normals[i]), 0.0f, 1e-3f) << "vertex " << i;
    EXPECT_EQ(std::abs(m->tangents[i].w), 1.0f);
    if (s.radial) {
      // Outward: away from the centre, and away from the axis on the sides.
      Vec3 p = m->vertices[i], n = m->normals[i];
      EXPECT_GE(glm::dot(n, p), -1e-4f) << "vertex " << i << " faces inward";
    }
  }
  // The vertex average lies strictly inside a convex shape (the bounds' centre may not: the
  // wedge's slope passes through it).
  Vec3 centre(0);
  for (const Vec3& v : m->vertices)
    centre += v / static_cast<float>(m->vertices.size());
  for (size_t t = 0; t < m->triangles.size(); t += 3) {
    uint32_t a = m->triangles[t], b = m->triangles[t + 1], c = m->triangles[t + 2];
    ASSERT_LT(std::max({a, b, c}), m->vertices.size());
    Vec3 face = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
    ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
    // Clockwise seen from the front: the winding's normal agrees with the vertex normals and
    // points out of the (convex) shape.
    Vec3 n = m->normals[a] + m->normals[b] + m->normals[c];
    EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3 << " winds against its normals";
    Vec3 mid = (m->vertices[a] + m->vertices[b] + m->vertices[c]) / 3.0f;
    EXPECT_GT(glm::dot(face, mid - centre), 0.0f) << "triangle " << t / 3 << " faces inward";
  }
}

const Shape kShapes[] = {
    {"box",
     [] {
       return makeBox({2, 1, 4});
     },
     24,
     12,
     {-1, -0.5f, -2},
     {1, 0.5f, 2},
     false},
    {"wedge",
     [] {
       return makeWedge({2, 1, 4});
     },
     18,
     8,
     {-1, -0.5f, -2},
     {1, 0.5f, 2},
     false},
    // side 2·(s+1), two caps of s+2 vertices; 2s side triangles and s per cap
    {"cylinder",
     [] { return makeCylinder(0.5f, 2.0f, 12); },
     2 * 13 + 2 * 14,
     4 * 12,
     {-0.5f, -1, -0.5f},
     {0.5f, 1, 0.5f},
     true},
    // (s+1)(r+1) vertices; poles have one triangle per segment
    {"sphere",
     [] { return makeSphere(1.0f, 16, 8); },
     17 * 9,
     2 * 16 * 7,
     {-1, -1, -1},
     {1, 1, 1},
     true},
    // a sphere split at its equator: one more ring, and one more band of two triangles each
    {"capsule",
     [] { return makeCapsule(0.5f, 3.0f, 16, 8); },
     17 * 10,
     2 * 16 * 8,
     {-0.5f, -1.5f, -0.5f},
     {0.5f, 1.5f, 0.5f},
     true},
};

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveTest, PlaneIsAnUpFacingGrid) {
  MeshPtr m = makePlane({10, 6}, 4);
  EXPECT_EQ(m->vertices.size(), 25u);
  EXPECT_EQ(m->triangles.size(), 4u * 4u * 2u * 3u);
  EXPECT_VEC3_NEAR(m->boundsMin, Vec3(-5, 0, -3), 1e-5f);
  EXPECT_VEC3_NEAR(m->boundsMax, Vec3(5, 0, 3), 1e-5f);
  for (size_t t = 0; t < m->triangles.size(); t += 3) {
    const auto& v = m->vertices;
    Vec3 face = glm::cross(v[m->triangles[t + 1]] - v[m->triangles[t]],
                           v[m->triangles[t + 2]] - v[m->triangles[t]]);
    EXPECT_GT(face.y, 0.0f);
  }
  // uv spans the whole texture once, (0,0) at the -x,-z corner.
  EXPECT_EQ(m->uv.front(), Vec2(0, 0));
  EXPECT_EQ(m->uv.back(), Vec2(1, 1));
}

TEST(PrimitiveTest, WedgeSlopeRisesTowardItsBack) {
  MeshPtr m = makeWedge({2, 1, 4});
  // The only faces: bottom (down), back (+z), sides (±x) and the slope (up and toward -z).
  int slope = 0;
  for (const Vec3& n : m->normals)
    if (n.y > 0.1f) {
      EXPECT_NEAR(n.y, 4.0f / std::sqrt(17.0f), 1e-4f);
      EXPECT_NEAR(n.z, -1.0f / std::sqrt(17.0f), 1e-4f);
      ++slope;
    }
  EXPECT_EQ(slope, 4);
}

}  // namespace
}  // namespace dl
