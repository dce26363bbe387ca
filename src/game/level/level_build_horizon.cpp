// The world beyond the level: gentle green hills just outside the ground's edge and a ring of
// blue-grey mountains far off, all one mesh without a collider, so no ride can touch it. Peaks
// are placed by a fixed sequence of their own (not the game's random numbers), so every visit
// of a level shows the same skyline.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/level/fixed_sequence.h"
#include "game/level/level_bounds.h"
#include "game/level/level_build_parts.h"

namespace game::level_build {
namespace {

constexpr int kPeakSides = 6;

struct Band {
  float margin;                // m, from the ground's edge to the peaks' bases
  float spacing;               // m, between peaks along the band
  float minRadius, maxRadius;  // m, of a peak's base
  float minHeight, maxHeight;  // m
  dl::Color foot, crown;       // vertex colours at the base and the top
};

// One peak: a few flat-shaded faces from a ring on the ground to a tip, each face lit by its
// own normal, the tip in the crown's colour.
void addPeak(dl::Mesh& m, const dl::Vec3& base, float radius, float height, float turn,
             const Band& band) {
  const dl::Vec3 tip = base + dl::Vec3(radius * 0.15f, height, -radius * 0.1f);
  for (int i = 0; i < kPeakSides; ++i) {
    const float a0 = turn + 6.2831853f * i / kPeakSides;
    const float a1 = turn + 6.2831853f * (i + 1) / kPeakSides;
    const dl::Vec3 p0 = base + dl::Vec3(std::cos(a0), 0, std::sin(a0)) * radius;
    const dl::Vec3 p1 = base + dl::Vec3(std::cos(a1), 0, std::sin(a1)) * radius;
    dl::Vec3 outward = glm::normalize(glm::cross(p1 - p0, tip - p0));
    // Front faces wind clockwise as seen from outside.
    const bool flip = glm::dot(outward, (p0 + p1) * 0.5f - base) < 0;
    if (flip) outward = -outward;
    const auto first = static_cast<uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {p0, tip, p1});
    m.normals.insert(m.normals.end(), {outward, outward, outward});
    m.colors.insert(m.colors.end(), {band.foot, band.crown, band.foot});
    m.uv.insert(m.uv.end(), {dl::Vec2(0, 0), dl::Vec2(0.5f, 1), dl::Vec2(1, 0)});
    if (flip)
      m.triangles.insert(m.triangles.end(), {first, first + 2, first + 1});
    else
      m.triangles.insert(m.triangles.end(), {first, first + 1, first + 2});
  }
}

// Peaks along the rectangle `margin` outside the ground, each kept clear of the ground itself.
void addBand(dl::Mesh& m, const LevelBounds& b, const Band& band, float floor, FixedSequence& s) {
  const float x0 = b.minX - band.margin, x1 = b.maxX + band.margin;
  const float z0 = b.minZ - band.margin, z1 = b.maxZ + band.margin;
  const dl::Vec3 corners[] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
  for (int side = 0; side < 4; ++side) {
    const dl::Vec3 from = corners[side], to = corners[(side + 1) % 4];
    const float length = glm::length(to - from);
    const dl::Vec3 along = (to - from) / length;
    const dl::Vec3 out(along.z, 0, -along.x);  // away from the level for this winding
    for (float t = s.next() * band.spacing; t < length;
         t += band.spacing * (0.7f + 0.6f * s.next())) {
      const float radius = band.minRadius + (band.maxRadius - band.minRadius) * s.next();
      const float height = band.minHeight + (band.maxHeight - band.minHeight) * s.next();
      const float push = radius + band.margin * (0.5f + s.next());  // base stays outside
      dl::Vec3 at = from + along * t + out * push;
      at.y = floor;
      addPeak(m, at, radius, height, s.next() * 6.28f, band);
    }
  }
}

}  // namespace

void buildHorizon(Context& c) {
  const std::optional<LevelBounds> bounds = levelBounds(c.level);
  if (!bounds) return;
  // Hills rise from below the lowest ground, so no gap shows under them.
  const float floor = std::min(bounds->bottom, 0.0f) - 2.0f;
  const Band hills{
      0.0f, 45.0f, 28.0f, 50.0f, 8.0f, 24.0f, {0.22f, 0.42f, 0.16f, 1}, {0.36f, 0.56f, 0.24f, 1}};
  const Band mountains{60.0f,
                       110.0f,
                       80.0f,
                       140.0f,
                       60.0f,
                       140.0f,
                       {0.34f, 0.4f, 0.48f, 1},
                       {0.82f, 0.85f, 0.9f, 1}};
  auto mesh = std::make_shared<dl::Mesh>();
  FixedSequence scatter(static_cast<uint32_t>(static_cast<int>(c.level.mode) * 16 + c.level.level));
  addBand(*mesh, *bounds, hills, floor, scatter);
  addBand(*mesh, *bounds, mountains, floor, scatter);
  mesh->recalculateBounds();
  auto paint = std::make_shared<dl::Material>();
  paint->name = "Horizon";
  paint->vertexColors = true;
  dl::GameObject& o = object(c, "Horizon", {0, 0, 0});
  look(o, mesh, paint, false);
}

}  // namespace game::level_build
