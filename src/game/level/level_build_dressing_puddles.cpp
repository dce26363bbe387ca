// Wet ground in the rain: puddles on the track, dark and tinted by the sky, a few centimetres
// over flat stretches of the riding surface. One mesh without a collider: the bike rides
// through them and they change nothing.
#include <cmath>

#include "game/level/level_build_dressing.h"
#include "game/level/level_geometry.h"

namespace game::level_build::dressing {
namespace {

constexpr float kSpacing = 22.0f;  // m of the riding line between puddles
constexpr int kRim = 10;           // points round a puddle
constexpr float kLift = 0.03f;     // m over the surface

// A flat irregular disc, fanned from its middle, facing up.
void addPuddle(dl::Mesh& m, const dl::Vec3& middle, float radius, Sequence& s) {
  const dl::Color water{0.3f, 0.36f, 0.46f, 0.55f};
  const auto first = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back(middle);
  const float stretch = 1.0f + s.next() * 0.8f, turn = s.next() * 6.2831853f;
  for (int i = 0; i < kRim; ++i) {
    const float a = 6.2831853f * i / kRim;
    const float r = radius * (0.75f + 0.35f * s.next());
    const float x = std::cos(a) * r * stretch, z = std::sin(a) * r;
    m.vertices.push_back(middle + dl::Vec3(x * std::cos(turn) - z * std::sin(turn), 0,
                                           x * std::sin(turn) + z * std::cos(turn)));
  }
  for (int i = 0; i <= kRim; ++i) {
    m.normals.push_back({0, 1, 0});
    m.colors.push_back(i == 0 ? dl::Color{0.26f, 0.31f, 0.4f, 0.7f} : water);
    m.uv.push_back({0, 0});
  }
  for (int i = 0; i < kRim; ++i) {
    // Clockwise seen from above.
    const uint32_t a = first + 1 + static_cast<uint32_t>(i);
    const uint32_t b = first + 1 + static_cast<uint32_t>((i + 1) % kRim);
    m.triangles.insert(m.triangles.end(), {first, b, a});
  }
}

}  // namespace

dl::MeshPtr puddles(const LevelFile& level) {
  auto mesh = std::make_shared<dl::Mesh>();
  Sequence s(static_cast<uint32_t>(static_cast<int>(level.mode) * 16 + level.level) + 977u);
  float next = kSpacing * 0.5f, travelled = 0;
  for (size_t i = 1; i < level.path.size(); ++i) {
    const dl::Vec3 a = level.path[i - 1].position, b = level.path[i].position;
    const float length = glm::length(dl::Vec2(b.x - a.x, b.z - a.z));
    if (length < 1e-3f) continue;
    const dl::Vec3 right = glm::normalize(dl::Vec3(b.z - a.z, 0, -(b.x - a.x)));
    for (; next <= travelled + length; next += kSpacing) {
      const dl::Vec3 on = a + (b - a) * ((next - travelled) / length);
      const float half = trackHalfWidth(level, on, 0.0f);
      const float radius = 0.9f + 1.1f * s.next();
      if (half < radius + 1.0f) continue;
      const dl::Vec3 at = on + right * ((s.next() * 2.0f - 1.0f) * (half - radius - 0.5f));
      const std::optional<float> y = groundBelow(level, at + dl::Vec3(0, 1, 0), 0.0f);
      if (!y) continue;
      // Only where the ground is level all round: a flat puddle on a slope would cut into it.
      bool flat = true;
      for (float dx : {-1.0f, 1.0f})
        for (float dz : {-1.0f, 1.0f}) {
          const dl::Vec3 rim = at + dl::Vec3(dx, 0, dz) * (radius * 1.3f) + dl::Vec3(0, 1, 0);
          const std::optional<float> g = groundBelow(level, rim, 0.0f);
          flat = flat && g && std::fabs(*g - *y) < 0.02f;
        }
      if (flat) addPuddle(*mesh, {at.x, *y + kLift, at.z}, radius, s);
    }
    travelled += length;
  }
  mesh->recalculateBounds();
  return mesh;
}

}  // namespace game::level_build::dressing
