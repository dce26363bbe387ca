// Where the track dressing may stand: off every riding surface, the autopilot's line and the
// gameplay volumes, on the open field. Distances are horizontal: a crowd under a bridge or
// beside a jump's flight is still kept clear of the bike.
#include <algorithm>
#include <cmath>

#include "game/level/level_build_dressing.h"
#include "game/level/level_geometry.h"

namespace game::level_build::dressing {
namespace {

dl::Vec2 flat(const dl::Vec3& v) {
  return {v.x, v.z};
}

float segmentDistance(const dl::Vec2& p, const dl::Vec2& a, const dl::Vec2& b) {
  const dl::Vec2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  const float t = length2 > 0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Distance from the point to a turned rectangle (negative inside, by the depth to its edge).
float boxDistance(const dl::Vec3& point, const dl::Vec3& center, float yaw, float halfX,
                  float halfZ) {
  const dl::Vec3 local = glm::inverse(yawRotation(yaw)) * (point - center);
  const float dx = std::fabs(local.x) - halfX, dz = std::fabs(local.z) - halfZ;
  if (dx <= 0 && dz <= 0) return std::max(dx, dz);
  return glm::length(dl::Vec2(std::max(dx, 0.0f), std::max(dz, 0.0f)));
}

// How far a decor piece reaches from its base, so the dressing does not stand inside it.
float decorReach(const Decor& d) {
  if (d.kind == "stand") return 10.0f * d.scale;
  if (d.kind == "arch") return 8.0f * d.scale;
  if (d.kind == "banner") return 3.0f * d.scale;
  if (d.kind == "tree" || d.kind == "tower") return 2.5f * d.scale;
  return 1.0f * d.scale;
}

}  // namespace

float clearance(const LevelFile& level, const dl::Vec3& point) {
  const dl::Vec2 p = flat(point);
  float best = 1e9f;
  for (const GroundPiece& g : level.ground)
    if (g.width < kFieldWidth)
      best = std::min(best, segmentDistance(p, flat(g.from), flat(g.to)) - g.width * 0.5f);
  for (const Ramp& r : level.ramps) {
    const dl::Vec3 lip = r.position + yawRotation(r.yaw) * dl::Vec3(0, 0, r.length);
    best = std::min(best, segmentDistance(p, flat(r.position), flat(lip)) - r.width * 0.5f);
  }
  for (size_t i = 1; i < level.path.size(); ++i)
    best = std::min(
        best, segmentDistance(p, flat(level.path[i - 1].position), flat(level.path[i].position)));
  for (const TriggerVolume& t : level.triggers)
    best = std::min(best, boxDistance(point, t.box.position, t.box.yaw, t.box.size.x * 0.5f,
                                      t.box.size.z * 0.5f));
  for (const Checkpoint& c : level.checkpoints)
    best = std::min(best, boxDistance(point, c.position, c.yaw, c.size.x * 0.5f, c.size.z * 0.5f));
  for (const Door& d : level.doors)
    best = std::min(best, boxDistance(point, d.position, d.yaw, d.width * 0.5f, 1.0f));
  for (const Decor& d : level.decor)
    best = std::min(best, glm::length(p - flat(d.position)) - decorReach(d));
  return best;
}

std::optional<float> fieldHeight(const LevelFile& level, const dl::Vec3& point) {
  std::optional<float> best;
  for (const GroundPiece& g : level.ground)
    if (g.width >= kFieldWidth)
      if (auto y = surfaceHeight(g, point); y && (!best || *y > *best)) best = y;
  return best;
}

float trackHalfWidth(const LevelFile& level, const dl::Vec3& point, float fallback) {
  std::optional<float> best;
  for (const GroundPiece& g : level.ground)
    if (g.width < kFieldWidth && surfaceHeight(g, point) && (!best || g.width * 0.5f < *best))
      best = g.width * 0.5f;
  return best.value_or(fallback);
}

}  // namespace game::level_build::dressing
