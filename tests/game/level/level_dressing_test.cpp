// The track dressing of every shipped level: crowds, fences and banners in one mesh without a
// collider, none of it on a riding surface, the riding line or a gameplay volume, and the same
// on every build.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "game/bike/surface_dust.h"
#include "game/level/level_build_dressing.h"
#include "game/level/level_builder.h"
#include "game/level/level_folder.h"
#include "game/level/level_parser.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

// Parses each level file in the shipped folder, builds it into the fixture's engine and looks up
// parts by name under the level's root. The first test takes the dressing mesh through
// `dressingOf` and measures each vertex with `clearance`; the second compares the dust colours of
// ground and ramps with what the file asks for. The last test checks `clearance` and `fieldHeight`
// on a small hand-made level, since the first one rests on that measure. Parsing must succeed
// before a level is built, because the parsed value is dereferenced.
class LevelDressingTest : public dl::test::EngineFixture {
 protected:
  // Gives null when the object, its renderer or its mesh is missing, so callers assert on the
  // result first. The pointer is borrowed from the renderer's mesh and does not keep it alive.
  const dl::Mesh* dressingOf(const BuiltLevel& b) {
    dl::Transform* found = b.root->transform().find("TrackDressing");
    if (!found) return nullptr;
    EXPECT_EQ(found->gameObject().getComponent<dl::Collider>(), nullptr);
    EXPECT_EQ(found->childCount(), 0);
    const auto* shown = found->gameObject().getComponent<dl::MeshRenderer>();
    return shown && shown->mesh ? shown->mesh.get() : nullptr;
  }
};

TEST_F(LevelDressingTest, EveryShippedLevelIsDressedOffTheRidingLineWithoutACollider) {
  int levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(defaultLevelFolder())) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    LevelResult r = parseLevel(entry.path());
    // An assertion here ends the whole test, so files later in the folder go unchecked until this
    // one is mended.
    ASSERT_TRUE(r.level);
    BuiltLevel b = buildLevel(engine, *r.level);
    const dl::Mesh* mesh = dressingOf(b);
    ASSERT_NE(mesh, nullptr);
    // A crowd and banners, within the frame's budget.
    EXPECT_GT(mesh->triangles.size() / 3, 500u);
    // `triangles` holds three indices for each triangle, hence the division.
    EXPECT_LT(mesh->triangles.size() / 3, 6000u);
    // The vertices are used as level coordinates without adding the object's position, which holds
    // only while the dressing stands at the level's origin. Anything nearer than 0.5 counts, and
    // so does a negative clearance, which means on the track.
    int onTheWay = 0;
    for (const dl::Vec3& v : mesh->vertices)
      onTheWay += level_build::dressing::clearance(*r.level, v) < 0.5f;
    EXPECT_EQ(onTheWay, 0) << "vertices on a riding surface, the line or a volume";

    // In the rain the track carries puddles, seen only.
    dl::Transform* wet = b.root->transform().find("Puddles");
    // Checked both ways: a rainy level must have puddles and a dry one must not.
    EXPECT_EQ(wet != nullptr, r.level->look.rain);
    if (wet) {
      EXPECT_EQ(wet->gameObject().getComponent<dl::Collider>(), nullptr);
      EXPECT_GT(wet->gameObject().getComponent<dl::MeshRenderer>()->mesh->triangles.size(), 30u);
    }

    // Built again, it stands exactly where it stood.
    BuiltLevel again = buildLevel(engine, *r.level);
    // The first build still stands in the engine; searching under each build's own root keeps the
    // two apart.
    const dl::Mesh* second = dressingOf(again);
    ASSERT_NE(second, nullptr);
    // Exact equality, with the vertices in the same order, so a random choice that differs between
    // builds fails here.
    EXPECT_EQ(second->vertices, mesh->vertices);
    ++levels;
  }
  // Keeps the test from passing on an empty folder, where the loop would check nothing.
  EXPECT_GE(levels, 11);
}

TEST_F(LevelDressingTest, EveryRidingSurfaceOfEveryShippedLevelThrowsUpItsOwnColour) {
  for (const auto& entry : std::filesystem::directory_iterator(defaultLevelFolder())) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    LevelResult r = parseLevel(entry.path());
    ASSERT_TRUE(r.level);
    BuiltLevel b = buildLevel(engine, *r.level);
    for (size_t i = 0; i < r.level->ground.size(); ++i) {
      // Ground pieces are named after their index in the file, which ties each object to the entry
      // it came from.
      dl::Transform* ground = b.root->transform().find("Ground " + std::to_string(i));
      ASSERT_NE(ground, nullptr);
      const SurfaceDust* table = SurfaceDust::of(ground->gameObject());
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(table->colorOf(ground->gameObject()),
                dustColor(r.level->ground[i].look, r.level->look.rain))
          << i;
      // The comparison above would also hold if both sides had no colour, so this asks that there
      // is one.
      EXPECT_TRUE(table->colorOf(ground->gameObject())) << r.level->ground[i].look;
    }
    for (size_t i = 0; i < r.level->ramps.size(); ++i) {
      dl::Transform* ramp = b.root->transform().find("Ramp " + std::to_string(i));
      ASSERT_NE(ramp, nullptr);
      EXPECT_TRUE(SurfaceDust::of(ramp->gameObject())->colorOf(ramp->gameObject())) << i;
    }
  }
}

TEST_F(LevelDressingTest, ClearanceCountsTheTrackTheLineAndTheVolumesButNotTheOpenField) {
  LevelFile level;
  level.ground.push_back({{0, 0, -100}, {0, 0, 100}, 400, 1, "grass", "grass", false});  // field
  level.ground.push_back({{0, 0, 0}, {0, 0, 100}, 10, 1, "dirt", "dirt", false});
  level.path = {{{0, 0, 0}}, {{0, 0, 100}}};
  level.triggers.push_back({"NosPickUp", {{30, 1, 50}, {4, 2, 4}, 0}, std::nullopt});
  using level_build::dressing::clearance;
  EXPECT_LT(clearance(level, {2, 0, 50}), 0.0f);             // on the track
  // The track is 10 wide about x = 0, so its edge is at x = 5 and x = 15 lies 10 away. The 400
  // wide field is under the point too, and would give a negative value if it counted.
  EXPECT_NEAR(clearance(level, {15, 0, 20}), 10.0f, 1e-4f);  // beside it, on the field
  // The pickup's box is 4 deep about z = 50 and ends at z = 52, 3 short of z = 55; the track's
  // edge is 25 away.
  EXPECT_NEAR(clearance(level, {30, 0, 55}), 3.0f, 1e-4f);   // near the pickup
  // The field reaches 200 to each side, so x = 50 has a field height and x = 300 has none.
  EXPECT_TRUE(level_build::dressing::fieldHeight(level, {50, 3, 0}));
  EXPECT_FALSE(level_build::dressing::fieldHeight(level, {300, 3, 0}));
}

}  // namespace
}  // namespace game
