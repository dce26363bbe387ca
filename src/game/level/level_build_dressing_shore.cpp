// The shore: where a slab stands in water (a canyon's rock walls, a bank), foam lies on the
// water along its foot, thick at the wall and thinning out in a ragged band, so the water meets
// the ground instead of ending at a slab's edge. One mesh, no collider.
#include <cmath>

#include "game/level/level_build_dressing.h"
#include "game/level/level_geometry.h"

namespace game::level_build::dressing {
namespace {

constexpr float kStep = 1.5f;      // m along a shore between cross-sections
constexpr float kLift = 0.02f;     // m over the water
constexpr float kMinReach = 1.0f;  // m out from the wall, the least...
constexpr float kMaxReach = 2.6f;  // ...and the most

bool isWater(const GroundPiece& g) {
  return g.look == "water";
}

// The slab stands in the water's surface at `y`: it reaches below it and rises above it.
bool standsIn(const GroundPiece& g, float y) {
  const float top = std::min(g.from.y, g.to.y), bottom = std::max(g.from.y, g.to.y) - g.thickness;
  return bottom < y + kLift && top > y + kLift;
}

// Open water at the point: over the water piece and inside no slab that stands in it.
bool openWater(const GroundPiece& water, const std::vector<const GroundPiece*>& walls,
               const dl::Vec3& p) {
  if (!surfaceHeight(water, p)) return false;
  for (const GroundPiece* w : walls)
    if (surfaceHeight(*w, p)) return false;
  return true;
}

GroundVertex foamAt(const dl::Vec3& p, float alpha) {
  return {p, {p.x, p.z}, {1, 1, 1, alpha}};
}

// Foam along the four sides of the wall's foot where they face open water.
void foamAround(const GroundPiece& wall, const GroundPiece& water,
                const std::vector<const GroundPiece*>& walls, float y, CellMeshes& cells,
                Sequence& s) {
  const SlabFrame f = slabFrame(wall);
  const float hw = f.size.x * 0.5f, hl = f.size.z * 0.5f;
  struct Side {
    dl::Vec3 origin, along, out;
    float length;
  };
  const Side sides[4] = {
      {{-hw, 0, -hl}, {0, 0, 1}, {-1, 0, 0}, f.size.z},
      {{hw, 0, -hl}, {0, 0, 1}, {1, 0, 0}, f.size.z},
      {{-hw, 0, -hl}, {1, 0, 0}, {0, 0, -1}, f.size.x},
      {{-hw, 0, hl}, {1, 0, 0}, {0, 0, 1}, f.size.x},
  };
  const dl::Quat turn = yawRotation(f.yaw);
  const dl::Vec3 middle{f.topMiddle.x, y, f.topMiddle.z};
  for (const Side& side : sides) {
    const dl::Vec3 out = turn * side.out;
    const int n = std::max(1, static_cast<int>(std::ceil(side.length / kStep)));
    float reach = 0.5f * (kMinReach + kMaxReach), alpha = 0.8f;
    GroundStrip strip(cells);
    for (int i = 0; i <= n; ++i) {
      const dl::Vec3 at =
          middle + turn * (side.origin + side.along * (side.length * static_cast<float>(i) / n));
      reach = 0.6f * reach + 0.4f * (kMinReach + (kMaxReach - kMinReach) * s.next());
      alpha = 0.6f * alpha + 0.4f * (0.6f + 0.4f * s.next());
      if (!openWater(water, walls, at + out * 0.3f) || !openWater(water, walls, at + out * reach)) {
        strip.breakStrip();
        continue;
      }
      const dl::Vec3 lifted{at.x, y + kLift, at.z};
      strip.section({foamAt(lifted - out * 0.2f, alpha),  // into the wall's foot, hidden
                     foamAt(lifted + out * (reach * 0.35f), alpha * 0.6f),
                     foamAt(lifted + out * reach, 0.0f)});
    }
  }
}

}  // namespace

std::vector<dl::MeshPtr> shoreFoam(const LevelFile& level) {
  CellMeshes cells;
  Sequence s(static_cast<uint32_t>(static_cast<int>(level.mode) * 16 + level.level) + 613u);
  for (const GroundPiece& water : level.ground) {
    if (!isWater(water)) continue;
    const float y = std::max(water.from.y, water.to.y);
    std::vector<const GroundPiece*> walls;
    for (const GroundPiece& g : level.ground)
      if (!isWater(g) && standsIn(g, y)) walls.push_back(&g);
    for (const GroundPiece* wall : walls)
      foamAround(*wall, water, walls, y, cells, s);
  }
  return cells.finish();
}

}  // namespace game::level_build::dressing
