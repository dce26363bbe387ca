#include "game/bike/speed_lines.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/engine_services.h"
#include "engine/render/mesh.h"

namespace game {
namespace {

constexpr int kLines = 26;
constexpr float kWidth = 0.04f;  // m

// A small fixed sequence in [0, 1): the same streaks on every bike.
float scatter(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(state >> 8) / 16777216.0f;
}

dl::MeshPtr streaks() {
  auto m = std::make_shared<dl::Mesh>();
  uint32_t state = 12345u;
  for (int i = 0; i < kLines; ++i) {
    // Round the sides and the top of the view (from a little below level on one side, over
    // the top, to the other), never across the road or the bike.
    const float angle = (-10.0f + 200.0f * (i + scatter(state)) / kLines) * 3.14159265f / 180.0f;
    const float radius = 2.8f + 2.4f * scatter(state);
    const float length = 3.0f + 4.0f * scatter(state);
    const float z0 = -9.0f + 14.0f * scatter(state);
    const dl::Vec3 out(std::cos(angle), std::sin(angle), 0);
    const dl::Vec3 across = dl::Vec3(-out.y, out.x, 0) * (kWidth * 0.5f);
    const dl::Vec3 mid = out * radius;
    const auto first = static_cast<uint32_t>(m->vertices.size());
    // Three pairs along the streak: clear at both ends, brightest in the middle.
    const float alpha[] = {0.0f, 0.45f, 0.0f};
    for (int k = 0; k < 3; ++k) {
      const dl::Vec3 at = mid + dl::Vec3(0, 0, z0 + length * 0.5f * static_cast<float>(k));
      m->vertices.insert(m->vertices.end(), {at - across, at + across});
      m->normals.insert(m->normals.end(), {-out, -out});
      const dl::Color c{0.92f, 0.96f, 1.0f, alpha[k]};
      m->colors.insert(m->colors.end(), {c, c});
      m->uv.insert(m->uv.end(), {dl::Vec2(0, 0), dl::Vec2(1, 0)});
    }
    for (uint32_t k = 0; k < 2; ++k) {
      const uint32_t a = first + 2 * k;
      m->triangles.insert(m->triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
  }
  m->recalculateBounds();
  return m;
}

}  // namespace

void addSpeedLines(dl::Engine& engine, dl::GameObject& speedEffect) {
  dl::GameObject& o = createObject(engine, "SpeedLines", &speedEffect.transform());
  o.setLayer(speedEffect.layer());
  auto& r = o.addComponent<dl::MeshRenderer>();
  r.mesh = streaks();
  auto light = std::make_shared<dl::Material>();
  light->name = "SpeedLines";
  light->unlit = true;
  light->transparent = true;
  light->vertexColors = true;
  r.material = light;
  r.castShadows = false;
}

void setSpeedLinesShown(dl::GameObject& speedEffect, float share) {
  dl::Transform* lines = speedEffect.transform().find("SpeedLines");
  auto* r = lines ? lines->gameObject().getComponent<dl::MeshRenderer>() : nullptr;
  if (r && r->material) r->material->color.a = share;
}

}  // namespace game
