// The skid-mark ring and its mesh: strips, the ring's wrap, intensities and the mesh layout.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "game/bike/skidmarks.h"
#include "game/bike/wheel_skidmarks.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

using dl::Vec3;

class SkidmarksTest : public dl::test::EngineFixture {
 protected:
  Skidmarks& makeBuilder(const Vec3& at = Vec3(0.0f)) {
    Skidmarks* marks = nullptr;
    engine.build([&](dl::Engine& e) {
      dl::GameObject& o = e.createObject("Skidmarks");
      o.transform().setPosition(at);
      o.addComponent<dl::MeshRenderer>();
      marks = &o.addComponent<Skidmarks>();
    });
    return *marks;
  }
  // Lays a strip of `count` sections 0.5 m apart along +z on flat ground; returns the last index.
  static int32_t strip(Skidmarks& m, int count, float x = 0.0f, float intensity = 0.5f) {
    int32_t last = -1;
    for (int i = 0; i < count; ++i)
      last = m.AddSkidMark({x, 0, 0.5f * static_cast<float>(i)}, {0, 1, 0}, intensity, last);
    return last;
  }
};

TEST_F(SkidmarksTest, StripsMakeOneSegmentPerLinkedSection) {
  struct Case {
    const char* name;
    int sections;
    int expectSegments;
  };
  const Case cases[] = {
      {"an isolated section draws nothing", 1, 0},
      {"two sections: one segment of no length", 2, 1},
      {"three sections: the first visible quad", 3, 2},
      {"a longer strip", 10, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Skidmarks& m = makeBuilder();
    strip(m, c.sections);
    m.rebuildMesh();
    EXPECT_EQ(m.segmentCount(), c.expectSegments);
    const dl::Mesh& mesh = *m.mesh();
    EXPECT_EQ(mesh.vertices.size(), 4u * static_cast<size_t>(c.expectSegments));
    EXPECT_EQ(mesh.triangles.size(), 6u * static_cast<size_t>(c.expectSegments));
    EXPECT_EQ(mesh.colors.size(), mesh.vertices.size());
  }
}

TEST_F(SkidmarksTest, FirstSegmentHasNoLengthAndTheSecondSpansTheStep) {
  Skidmarks& m = makeBuilder();
  strip(m, 3);
  m.rebuildMesh();
  const dl::Mesh& mesh = *m.mesh();
  ASSERT_EQ(mesh.vertices.size(), 8u);
  // Segment 0: both edge pairs at the second section (z 0.5, plus the ground offset).
  EXPECT_VEC3_NEAR(mesh.vertices[0], mesh.vertices[2], 1e-6f);
  EXPECT_VEC3_NEAR(mesh.vertices[1], mesh.vertices[3], 1e-6f);
  EXPECT_NEAR(mesh.vertices[0].z, 0.5f, 1e-6f);
  EXPECT_NEAR(mesh.vertices[0].y, m.groundOffset, 1e-6f);
  // Moving along +z with the ground's normal up, the side is +z × up = -x: posl on the left.
  // A mark of half intensity is narrower than a full one: sqrt(0.5) of the width.
  const float half = m.markWidth * 0.5f * std::sqrt(0.5f);
  EXPECT_NEAR(mesh.vertices[4].x, -half, 1e-6f);
  EXPECT_NEAR(mesh.vertices[5].x, half, 1e-6f);
  EXPECT_NEAR(mesh.vertices[6].z - mesh.vertices[4].z, 0.5f, 1e-6f);
}

TEST_F(SkidmarksTest, MeshLayoutOfOneSegment) {
  Skidmarks& m = makeBuilder();
  int32_t a = m.AddSkidMark({0, 0, 0}, {0, 1, 0}, 0.3f, -1);
  m.AddSkidMark({0, 0, 1}, {0, 1, 0}, 0.8f, a);
  m.rebuildMesh();
  const dl::Mesh& mesh = *m.mesh();
  ASSERT_EQ(mesh.triangles.size(), 6u);
  const uint32_t expectTriangles[] = {0, 2, 1, 2, 3, 1};
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(mesh.triangles[i], expectTriangles[i]);
  EXPECT_FLOAT_EQ(mesh.colors[0].a, 0.3f);
  EXPECT_FLOAT_EQ(mesh.colors[1].a, 0.3f);
  EXPECT_FLOAT_EQ(mesh.colors[2].a, 0.8f);
  EXPECT_FLOAT_EQ(mesh.colors[3].a, 0.8f);
  EXPECT_EQ(mesh.colors[2].r + mesh.colors[2].g + mesh.colors[2].b, 0.0f);
  EXPECT_EQ(mesh.uv[1], dl::Vec2(1, 0));
  EXPECT_EQ(mesh.uv[2], dl::Vec2(0, 1));
  EXPECT_EQ(mesh.tangents[0].w, 1.0f);
  EXPECT_VEC3_NEAR(Vec3(mesh.tangents[0]), Vec3(mesh.tangents[2]), 1e-6f);
  EXPECT_VEC3_NEAR(mesh.normals[3], Vec3(0, 1, 0), 1e-6f);
}

TEST_F(SkidmarksTest, RingWrapsAndDropsSegmentsWhosePreviousSectionIsGone) {
  Skidmarks& m = makeBuilder();
  ASSERT_EQ(m.maxMarks, 1024);
  strip(m, 1025);
  EXPECT_EQ(m.numMarks, 1025);
  // Slot 0 now holds section 1024, the strip's last, at z = 0.5 × 1024.
  EXPECT_NEAR(m.skidmarks[0].pos.z, 512.0f, 1e-3f);
  EXPECT_EQ(m.skidmarks[0].lastIndex, 1023);
  m.rebuildMesh();
  // Drawn: previous index 2 or more (the test is strictly above numMarks - maxMarks = 1), so
  // sections 3..1024: the segment into section 2 is dropped though section 1 is still held.
  EXPECT_EQ(m.segmentCount(), 1022);
}

TEST_F(SkidmarksTest, AMeshKeptUpFrameByFrameIsTheOneBuiltAtOnce) {
  // Two wheels laying strips side by side, breaking off now and then, the mesh brought up to
  // date after every few sections, through the ring's wrap; a second builder gets the same
  // sections and builds its mesh whole at each check.
  Skidmarks& kept = makeBuilder();
  Skidmarks& whole = makeBuilder();
  int32_t last[2][2] = {{-1, -1}, {-1, -1}};  // [builder][wheel]
  for (int i = 0; i < 1400; ++i) {
    for (int w = 0; w < 2; ++w) {
      const bool breaks = (i + 7 * w) % 97 == 0;
      const Vec3 at{1.5f * static_cast<float>(w), 0, 0.3f * static_cast<float>(i)};
      const float intensity = 0.2f + 0.001f * static_cast<float>(i % 500);
      last[0][w] = kept.AddSkidMark(at, {0, 1, 0}, intensity, breaks ? -1 : last[0][w]);
      last[1][w] = whole.AddSkidMark(at, {0, 1, 0}, intensity, breaks ? -1 : last[1][w]);
    }
    if (i % 3 == 0) kept.rebuildMesh();
    if (i % 150 != 149) continue;
    SCOPED_TRACE(i);
    kept.rebuildMesh();
    whole.mesh()->vertices.clear();  // a mesh not as it was left is built whole
    whole.rebuildMesh();
    const dl::Mesh& a = *kept.mesh();
    const dl::Mesh& b = *whole.mesh();
    ASSERT_EQ(kept.segmentCount(), whole.segmentCount());
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_EQ(a.colors, b.colors);
    EXPECT_EQ(a.tangents, b.tangents);
    EXPECT_EQ(a.triangles, b.triangles);
    EXPECT_EQ(a.boundsMin, b.boundsMin);
    EXPECT_EQ(a.boundsMax, b.boundsMax);
  }
}

TEST_F(SkidmarksTest, IntensityIsCappedAndANegativeOneAddsNothing) {
  Skidmarks& m = makeBuilder();
  int32_t a = m.AddSkidMark({0, 0, 0}, {0, 1, 0}, 1.7f, -1);
  EXPECT_EQ(a, 0);
  EXPECT_FLOAT_EQ(m.skidmarks[0].intensity, 1.0f);
  EXPECT_EQ(m.AddSkidMark({0, 0, 1}, {0, 1, 0}, -0.1f, a), -1);
  EXPECT_EQ(m.numMarks, 1);
}

TEST_F(SkidmarksTest, ZeroLengthStepIsSkippedAndLeavesNoNaN) {
  // A wheel spinning on a held bike reports the same contact every step.
  Skidmarks& m = makeBuilder();
  int32_t a = m.AddSkidMark({1, 0, 1}, {0, 1, 0}, 0.5f, -1);
  int32_t b = m.AddSkidMark({1, 0, 1}, {0, 1, 0}, 0.5f, a);
  EXPECT_EQ(b, a);  // the strip goes on from its last real section
  EXPECT_EQ(m.numMarks, 1);
  int32_t c = m.AddSkidMark({1, 0, 2}, {0, 1, 0}, 0.5f, b);
  EXPECT_EQ(c, 1);
  m.rebuildMesh();
  EXPECT_EQ(m.segmentCount(), 1);
  for (const Vec3& v : m.mesh()->vertices)
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(SkidmarksTest, BuilderMovesToTheOriginAndRebuildsOnlyWhenUpdated) {
  Skidmarks& m = makeBuilder({4, 1, -3});
  stepFrames(1);
  EXPECT_VEC3_NEAR(m.transform().position(), Vec3(0.0f), 1e-6f);
  const uint64_t version = m.mesh()->version;
  stepFrames(1);
  EXPECT_EQ(m.mesh()->version, version);  // nothing added: no rebuild
  strip(m, 3);
  stepFrames(1);
  EXPECT_GT(m.mesh()->version, version);
  EXPECT_EQ(m.segmentCount(), 2);
  EXPECT_FALSE(m.updated);
}

TEST_F(SkidmarksTest, EmittersGoOnEveryWheelIncludingOnesMadeLater) {
  makeBuilder();
  auto wheelObject = [&](const char* name) -> dl::GameObject& {
    dl::GameObject* made = nullptr;
    engine.build([&](dl::Engine& e) {
      made = &e.createObject(name);
      made->addComponent<dl::WheelCollider>();
    });
    return *made;
  };
  dl::GameObject& early = wheelObject("Early");
  stepFrames(1);
  EXPECT_NE(early.getComponent<WheelSkidmarks>(), nullptr);
  dl::GameObject& late = wheelObject("Late");  // a bike placed after the first frame
  stepFrames(1);
  EXPECT_NE(late.getComponent<WheelSkidmarks>(), nullptr);
  EXPECT_EQ(early.getComponents<WheelSkidmarks>().size(), 1u);  // one each, never more
}

TEST_F(SkidmarksTest, EmitterWithoutBuilderSaysSo) {
  engine.build([](dl::Engine& e) { e.createObject("Wheel").addComponent<WheelSkidmarks>(); });
  stepFrames(1);
  EXPECT_TRUE(dl::logContains("No skidmarks object found. Skidmarks will not be drawn"));
}

}  // namespace
}  // namespace game
