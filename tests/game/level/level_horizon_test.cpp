// The hills and mountains round every shipped level: one mesh, no collider, and never over the
// level's ground (where it could hide the track or a catch zone).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "game/level/level_bounds.h"
#include "game/level/level_builder.h"
#include "game/level/level_folder.h"
#include "game/level/level_parser.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

// Builds each shipped level, finds its horizon object by name and compares the mesh with the
// bounds worked out from the same parsed file. The bounds and the level must both exist before
// anything is measured.
class LevelHorizonTest : public dl::test::EngineFixture {};

TEST_F(LevelHorizonTest, EveryShippedLevelIsRingedByHillsOutsideItsGroundWithNoCollider) {
  int levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(defaultLevelFolder())) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    LevelResult r = parseLevel(entry.path());
    ASSERT_TRUE(r.level);
    const std::optional<LevelBounds> bounds = levelBounds(*r.level);
    ASSERT_TRUE(bounds);
    BuiltLevel b = buildLevel(engine, *r.level);
    dl::Transform* found = b.root->transform().find("Horizon");
    ASSERT_NE(found, nullptr);
    dl::GameObject& horizon = found->gameObject();
    EXPECT_EQ(horizon.getComponent<dl::Collider>(), nullptr);
    const auto* shown = horizon.getComponent<dl::MeshRenderer>();
    ASSERT_TRUE(shown && shown->mesh);
    const dl::Mesh& mesh = *shown->mesh;
    EXPECT_GT(mesh.triangles.size(), 100u);
    // The mesh is stored relative to its object, so the position is added to bring vertices into
    // level coordinates. A turn or scale on the object would not be counted.
    const dl::Vec3 origin = horizon.transform().localPosition();
    int over = 0;
    for (const dl::Vec3& local : mesh.vertices) {
      const dl::Vec3 v = local + origin;
      // Height plays no part, and a vertex exactly on the edge of the bounds is allowed.
      over += v.x > bounds->minX && v.x < bounds->maxX && v.z > bounds->minZ && v.z < bounds->maxZ;
    }
    EXPECT_EQ(over, 0) << "vertices over the ground";
    ++levels;
  }
  // Fails if the folder holds too few levels, which would leave the loop with little to check.
  EXPECT_GE(levels, 11);
}

}  // namespace
}  // namespace game
