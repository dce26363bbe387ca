#pragma once
// Small tracks built in code for tests and benchmarks: static slabs tagged with a surface kind,
// a ramp, a wall. All boxes are static colliders (no rigid body).
#include <string>

#include "engine/math/vec.h"

namespace dl {
class Engine;
class GameObject;
}  // namespace dl

namespace game {

struct TrackSlab {
  std::string name = "Ground";
  std::string tag = "street";         // surface kind
  dl::Vec3 center{0.0f};              // m, world
  dl::Vec3 size{10.0f, 1.0f, 10.0f};  // m, full extents
  float pitch = 0.0f;                 // degrees about x; negative tilts the far end up
  float yaw = 0.0f;                   // degrees
  int layer = 0;
};

dl::GameObject& addSlab(dl::Engine& engine, const TrackSlab& slab);

// A flat straight of `length` m along +z from z = `fromZ`, its top at y = 0, `width` m wide, laid
// in tiles of at most 100 m. Returns the first tile.
dl::GameObject& addStraight(dl::Engine& engine, float length, float width = 30.0f,
                            const std::string& tag = "street", float fromZ = -20.0f);

// A ramp whose foot lies at `footZ` on the ground (y = 0) and which climbs along +z to
// `height` m over `length` m. Returns the ramp's box.
dl::GameObject& addRamp(dl::Engine& engine, float footZ, float length, float height,
                        float width = 6.0f, const std::string& tag = "dirt");

}  // namespace game
