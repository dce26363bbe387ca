#pragma once
// Where the pieces of a level file sit in space: the box of a ground slab, the frame of a ramp,
// and the height of the riding surface under a point. Shared by the checker and the builder.
#include <optional>

#include "engine/math/vec.h"
#include "game/level/level_file.h"

namespace game {

struct SlabFrame {
  dl::Vec3 center{0};  // of the box
  dl::Quat rotation{1, 0, 0, 0};
  dl::Vec3 size{1, 1, 1};    // width, thickness, length
  dl::Vec3 topMiddle{0};     // middle of the riding surface
  float yaw = 0, pitch = 0;  // degrees; pitch > 0 climbs
};

SlabFrame slabFrame(const GroundPiece& piece);
dl::Quat yawRotation(float yaw);

// Height of the riding surface of `piece` (or the ramp) straight below or above the point's x
// and z, if the point lies over it.
std::optional<float> surfaceHeight(const GroundPiece& piece, const dl::Vec3& point);
std::optional<float> surfaceHeight(const Ramp& ramp, const dl::Vec3& point);

// The highest riding surface at the point's x and z that is no more than `above` m above the
// point (so a bridge overhead does not count).
std::optional<float> groundBelow(const LevelFile& level, const dl::Vec3& point,
                                 float above = 0.25f);

}  // namespace game
