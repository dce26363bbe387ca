/*
 * Turns ground slabs into oriented boxes and finds how high the riding surface of slabs and ramps
 * is at a given x and z. A slab's pose comes from its two end points through slabFrame, which
 * surfaceHeight uses for its test; groundBelow then picks the best answer over a whole level.
 * Everything is computed afresh on each call.
 */
#include "game/level/level_geometry.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/rotation.h"

namespace game {

dl::Quat yawRotation(float yaw) {
  return dl::Euler(0, yaw, 0);
}

SlabFrame slabFrame(const GroundPiece& piece) {
  SlabFrame f;
  dl::Vec3 d = piece.to - piece.from;
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  // Yaw turns from +z towards +x: a slab from the origin to (10, 0, 0) gives atan2(10, 0) = 90
  // degrees.
  f.yaw = std::atan2(d.x, d.z) * dl::Mathf::Rad2Deg;
  f.pitch = std::atan2(d.y, flat) * dl::Mathf::Rad2Deg;
  f.rotation = dl::Euler(-f.pitch, f.yaw, 0);
  f.size = {piece.width, piece.thickness, glm::length(d)};
  f.topMiddle = (piece.from + piece.to) * 0.5f;
  f.center = f.topMiddle - (f.rotation * dl::kVecUp) * (piece.thickness * 0.5f);
  return f;
}

std::optional<float> surfaceHeight(const GroundPiece& piece, const dl::Vec3& point) {
  SlabFrame f = slabFrame(piece);
  dl::Vec3 n = f.rotation * dl::kVecUp;
  // A nearly vertical slab has no useful height, and the division by n.y below would blow up.
  if (n.y < 1e-3f) return std::nullopt;
  float y =
      f.topMiddle.y - (n.x * (point.x - f.topMiddle.x) + n.z * (point.z - f.topMiddle.z)) / n.y;
  dl::Vec3 onTop{point.x, y, point.z};
  // In the slab's own axes the limits run along the slope, so a steep slab covers less ground than
  // its length.
  dl::Vec3 local = glm::inverse(f.rotation) * (onTop - f.topMiddle);
  if (std::fabs(local.x) > f.size.x * 0.5f || std::fabs(local.z) > f.size.z * 0.5f)
    return std::nullopt;
  return y;
}

std::optional<float> surfaceHeight(const Ramp& ramp, const dl::Vec3& point) {
  dl::Vec3 local = glm::inverse(yawRotation(ramp.yaw)) * (point - ramp.position);
  // A ramp begins at its position and runs along local +z, while its width is centred. With height
  // 2 and length 8, a point 4 m along gets 1 m.
  if (std::fabs(local.x) > ramp.width * 0.5f || local.z < 0 || local.z > ramp.length)
    return std::nullopt;
  return ramp.position.y + ramp.height * local.z / ramp.length;
}

std::optional<float> groundBelow(const LevelFile& level, const dl::Vec3& point, float above) {
  std::optional<float> best;
  auto consider = [&](std::optional<float> y) {
    // With a point at y = 5 and above = 0.25, surfaces at 0, 5.2 and 9 give 5.2.
    if (y && *y <= point.y + above && (!best || *y > *best)) best = y;
  };
  for (const GroundPiece& g : level.ground)
    consider(surfaceHeight(g, point));
  for (const Ramp& r : level.ramps)
    consider(surfaceHeight(r, point));
  return best;
}

}  // namespace game
