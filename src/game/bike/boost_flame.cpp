/*
 * Builds a flame mesh once and hangs a copy of it on an exhaust emitter's node, where it is
 * rescaled every frame. The link is one way: the frame step reads the emitter's particle rate,
 * turns it into a burn of 0 to 1, and shows, hides and stretches the cone by it. The mesh is one
 * unit long along +z, so the z scale is the flame's length in metres.
 */
#include "game/bike/boost_flame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace game {
namespace {

constexpr int kSides = 8;

struct Ring {
  float z, radius;
  dl::Color color;
};

// Rings along +z joined into a cone, the last one a point.
void addCone(dl::Mesh& m, std::initializer_list<Ring> rings) {
  // Indices start after what the mesh already holds, so the second cone joins its own rings and
  // not the first cone's.
  const auto first = static_cast<uint32_t>(m.vertices.size());
  for (const Ring& r : rings)
    for (int i = 0; i < kSides; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kSides;
      m.vertices.push_back({r.radius * std::cos(a), r.radius * std::sin(a), r.z});
      m.colors.push_back(r.color);
    }
  const auto count = static_cast<uint32_t>(rings.size());
  for (uint32_t k = 0; k + 1 < count; ++k)
    for (uint32_t i = 0; i < kSides; ++i) {
      // The modulo closes the ring: side 7 joins back to side 0.
      const uint32_t a = first + k * kSides + i, b = first + k * kSides + (i + 1) % kSides;
      const uint32_t c = a + kSides, d = b + kSides;
      m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
    }
}

dl::MeshPtr flameMesh() {
  auto m = std::make_shared<dl::Mesh>();
  // The orange cone round the outside, then the hot core inside it (drawn after, over it).
  addCone(*m, {{0.0f, 0.06f, {1.0f, 0.75f, 0.3f, 0.75f}},
               {0.3f, 0.085f, {1.0f, 0.45f, 0.1f, 0.55f}},
               {0.7f, 0.05f, {0.9f, 0.25f, 0.05f, 0.25f}},
               {1.0f, 0.0f, {0.6f, 0.1f, 0.0f, 0.0f}}});
  addCone(*m, {{0.0f, 0.035f, {1.0f, 1.0f, 0.9f, 1.0f}},
               {0.25f, 0.03f, {1.0f, 0.92f, 0.6f, 0.8f}},
               {0.5f, 0.0f, {1.0f, 0.8f, 0.4f, 0.0f}}});
  // One normal and uv per vertex keeps the arrays the same length; the material is unlit, so the
  // normals' direction does not shape the flame.
  m->normals.assign(m->vertices.size(), dl::Vec3(0, 0, -1));
  m->uv.assign(m->vertices.size(), dl::Vec2(0));
  m->recalculateBounds();
  return m;
}

}  // namespace

void BoostFlame::lateFrameStep() {
  dl::MeshRenderer* r = cone.get();
  const dl::ParticleEmitter* e = exhaust.get();
  if (!r) return;
  // A rate of 25 against a fullRate of 50 gives 0.5; fullRate must not be zero.
  const float burn = e ? std::clamp(e->rate / fullRate, 0.0f, 1.0f) : 0.0f;
  const bool show = burn > 0.05f;
  if (r->enabled() != show) r->setEnabled(show);
  if (!show) return;
  // Two fast waves of the game clock make the flicker: the same in every replay.
  const auto t = static_cast<float>(time().time());
  // The product of the sines stays within -1 and 1, so the flicker runs from 0.7 to 1 and never
  // lengthens the flame past its burn.
  const float flicker = 0.85f + 0.15f * std::sin(t * 47.0f) * std::sin(t * 29.0f + 1.3f);
  const float girth = 0.7f + 0.3f * burn;
  // At a burn of 0.5 the girth is 0.85 and the length 0.4 m before flicker, with length at 0.8.
  transform().setLocalScale(dl::Vec3(girth, girth, length * burn * flicker));
}

BoostFlame& addBoostFlame(dl::Engine& engine, dl::ParticleEmitter& exhaust) {
  static const dl::MeshPtr mesh = flameMesh();
  dl::GameObject& o = engine.createObject("BoostFlame", &exhaust.transform());
  o.setLayer(exhaust.gameObject().layer());
  auto& r = o.addComponent<dl::MeshRenderer>();
  r.mesh = mesh;
  auto m = std::make_shared<dl::Material>();
  m->name = "BoostFlame";
  m->unlit = true;
  m->transparent = true;
  m->vertexColors = true;
  r.material = m;
  r.castShadows = false;
  // Hidden until a frame step finds the exhaust burning.
  r.setEnabled(false);
  auto& flame = o.addComponent<BoostFlame>();
  flame.exhaust = exhaust;
  flame.cone = r;
  return flame;
}

}  // namespace game
