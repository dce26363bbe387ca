#pragma once
// The level's edge: the rectangle that the ground covers (seen from above), how low and how
// high the level reaches, and the stretches of riding surface that end on that rectangle
// (where the builder puts the boundary fence). Shared by the builder and its tests.
#include <optional>
#include <vector>

#include "engine/math/vec.h"
#include "game/level/level_file.h"

namespace game {

struct LevelBounds {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;  // m, the edge rectangle
  float bottom = 0;                              // m, lowest point of any ground slab
  float top = 0;                                 // m, highest riding surface
};

// A stretch of a slab's top edge that lies on the edge rectangle, with the way into the level.
struct EdgeStretch {
  dl::Vec3 from{0}, to{0};
  dl::Vec3 inward{0};  // unit, horizontal
};

// None for a level without ground.
std::optional<LevelBounds> levelBounds(const LevelFile& level);
// The top edges of the slabs that end on the rectangle and are not under higher ground.
std::vector<EdgeStretch> boundaryEdges(const LevelFile& level, const LevelBounds& bounds);

}  // namespace game
