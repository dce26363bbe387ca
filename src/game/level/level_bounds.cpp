#include "game/level/level_bounds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/level/level_geometry.h"

namespace game {
namespace {

constexpr float kOnEdge = 0.5f;       // m: a corner this close to the rectangle lies on it
constexpr float kProbeInward = 1.0f;  // m: where higher ground would cover an edge
constexpr float kCovered = 0.1f;      // m: higher than this counts as covering

// Top corners of a slab, in order round its top face.
std::array<dl::Vec3, 4> topCorners(const GroundPiece& g) {
  SlabFrame f = slabFrame(g);
  std::array<dl::Vec3, 4> c;
  const float hx = f.size.x * 0.5f, hz = f.size.z * 0.5f;
  const dl::Vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (size_t i = 0; i < 4; ++i)
    c[i] = f.topMiddle + f.rotation * dl::Vec3(signs[i].x * hx, 0, signs[i].y * hz);
  return c;
}

// Which side of the rectangle both points lie on, as the inward direction; zero when none.
dl::Vec3 sideOf(const dl::Vec3& a, const dl::Vec3& b, const LevelBounds& r) {
  auto near = [](float v, float edge) { return std::fabs(v - edge) < kOnEdge; };
  if (near(a.x, r.minX) && near(b.x, r.minX)) return {1, 0, 0};
  if (near(a.x, r.maxX) && near(b.x, r.maxX)) return {-1, 0, 0};
  if (near(a.z, r.minZ) && near(b.z, r.minZ)) return {0, 0, 1};
  if (near(a.z, r.maxZ) && near(b.z, r.maxZ)) return {0, 0, -1};
  return {0, 0, 0};
}

}  // namespace

std::optional<LevelBounds> levelBounds(const LevelFile& level) {
  if (level.ground.empty()) return std::nullopt;
  LevelBounds b{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
  for (const GroundPiece& g : level.ground) {
    SlabFrame f = slabFrame(g);
    const dl::Vec3 down = f.rotation * dl::Vec3(0, -g.thickness, 0);
    for (const dl::Vec3& c : topCorners(g)) {
      b.minX = std::min(b.minX, c.x);
      b.maxX = std::max(b.maxX, c.x);
      b.minZ = std::min(b.minZ, c.z);
      b.maxZ = std::max(b.maxZ, c.z);
      b.top = std::max(b.top, c.y);
      b.bottom = std::min(b.bottom, (c + down).y);
    }
  }
  for (const Ramp& r : level.ramps)
    b.top = std::max(b.top, r.position.y + r.height);
  return b;
}

std::vector<EdgeStretch> boundaryEdges(const LevelFile& level, const LevelBounds& bounds) {
  std::vector<EdgeStretch> edges;
  for (const GroundPiece& g : level.ground) {
    std::array<dl::Vec3, 4> c = topCorners(g);
    for (size_t i = 0; i < 4; ++i) {
      const dl::Vec3& a = c[i];
      const dl::Vec3& b = c[(i + 1) % 4];
      dl::Vec3 inward = sideOf(a, b, bounds);
      if (glm::length(inward) == 0.0f) continue;
      // Ground lying over this edge (grass over the rock beneath it) hides it.
      dl::Vec3 probe = (a + b) * 0.5f + inward * kProbeInward;
      bool covered = false;
      for (const GroundPiece& other : level.ground)
        if (&other != &g)
          if (auto y = surfaceHeight(other, probe); y && *y > probe.y + kCovered) covered = true;
      if (!covered) edges.push_back({a, b, inward});
    }
  }
  return edges;
}

}  // namespace game
