// The edge of the world: a visible boundary where the ground ends on the level's edge, and
// catch volumes all round and below the level, so that a bike that rides over the edge, leaves
// the ground elsewhere or falls off is caught (the revive offer, then the fail) instead of
// falling for ever.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "game/gameplay/check_point_respawn.h"
#include "game/level/level_bounds.h"
#include "game/level/level_build_parts.h"
#include "game/level/level_meshes.h"
#include "game/level/track_look.h"

namespace game::level_build {
namespace {

constexpr float kBandWidth = 0.8f;     // m, the striped band on the edge of the ground
constexpr float kPostHeight = 1.2f;    // m, marker posts along the edge
constexpr float kPostSpacing = 8.0f;   // m
constexpr float kCatchBeyond = 3.0f;   // m from the edge to the catch walls
constexpr float kCatchBelow = 3.0f;    // m under the lowest slab to the catch floor
constexpr float kCatchDepth = 40.0f;   // m, deep enough that no falling bike steps through
constexpr float kCatchAbove = 150.0f;  // m over the highest surface the walls reach

// The edge as a rider sees it: a striped band where the ground ends and marker posts along it.
// Neither has a collider: the edge is not a wall that a bike climbs or gets stuck on; what goes
// over it is caught just beyond.
void boundaryMarks(Context& c, size_t index, const EdgeStretch& e) {
  dl::Vec3 along = e.to - e.from;
  float length = glm::length(along);
  if (length < 0.1f) return;
  float yaw = std::atan2(along.x, along.z) * dl::Mathf::Rad2Deg;
  float pitch =
      std::atan2(along.y, std::sqrt(along.x * along.x + along.z * along.z)) * dl::Mathf::Rad2Deg;
  dl::Quat turn = dl::Euler(-pitch, yaw, 0);
  dl::Vec3 middle = (e.from + e.to) * 0.5f + e.inward * (kBandWidth * 0.5f);
  dl::GameObject& edge = object(c, "LevelEdge " + std::to_string(index), middle, turn);
  dl::GameObject& band = object(c, "Band", {0, 0.02f, 0}, kNoTurn, &edge.transform());
  look(band, tiledBox({kBandWidth, 0.04f, length}), track_look::material("stripes"), false);
  MeshBuilder posts;
  int count = std::max(2, static_cast<int>(length / kPostSpacing) + 1);
  for (int i = 0; i < count; ++i) {
    float z = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(count - 1);
    posts.addBox({0.15f, kPostHeight, 0.15f}, {0, kPostHeight * 0.5f, z});
  }
  dl::GameObject& p = object(c, "Posts", {0, 0, 0}, kNoTurn, &edge.transform());
  look(p, posts.finish(), track_look::material("redwhite"));
}

CheckPoint_Respawn& catchVolume(Context& c, const std::string& name, const dl::Vec3& center,
                                const dl::Vec3& size, bool levelEdge) {
  dl::GameObject& v = object(c, name, center);
  trigger(v, size);
  CheckPoint_Respawn& zone = v.addComponent<CheckPoint_Respawn>();
  if (levelEdge) zone.markLevelEdge();
  return zone;
}

}  // namespace

void buildEdge(Context& c) {
  std::optional<LevelBounds> found = levelBounds(c.level);
  if (!found) return;
  const LevelBounds& b = *found;
  std::vector<EdgeStretch> edges = boundaryEdges(c.level, b);
  for (size_t i = 0; i < edges.size(); ++i)
    boundaryMarks(c, i, edges[i]);

  // Walls of catch volume just beyond the edge, and a floor below the lowest ground. A bike in a
  // wall rode off the level; one that reaches the floor fell through a gap in it.
  const float floorTop = b.bottom - kCatchBelow;
  const float low = floorTop - kCatchDepth, high = b.top + kCatchAbove;
  const float midY = (low + high) * 0.5f, tall = high - low;
  const float x0 = b.minX - kCatchBeyond, x1 = b.maxX + kCatchBeyond;
  const float z0 = b.minZ - kCatchBeyond, z1 = b.maxZ + kCatchBeyond;
  const float spanX = x1 - x0 + 2 * kCatchDepth, spanZ = z1 - z0 + 2 * kCatchDepth;
  const float midX = (x0 + x1) * 0.5f, midZ = (z0 + z1) * 0.5f;
  catchVolume(c, "WorldEdge West", {x0 - kCatchDepth * 0.5f, midY, midZ},
              {kCatchDepth, tall, spanZ}, true);
  catchVolume(c, "WorldEdge East", {x1 + kCatchDepth * 0.5f, midY, midZ},
              {kCatchDepth, tall, spanZ}, true);
  catchVolume(c, "WorldEdge South", {midX, midY, z0 - kCatchDepth * 0.5f},
              {spanX, tall, kCatchDepth}, true);
  catchVolume(c, "WorldEdge North", {midX, midY, z1 + kCatchDepth * 0.5f},
              {spanX, tall, kCatchDepth}, true);
  // The floor is also the last net: a bike below its top is caught whatever its triggers saw.
  catchVolume(c, "WorldEdge Below", {midX, floorTop - kCatchDepth * 0.5f, midZ},
              {spanX, kCatchDepth, spanZ}, false)
      .holdEverythingBelow(floorTop);
}

}  // namespace game::level_build
