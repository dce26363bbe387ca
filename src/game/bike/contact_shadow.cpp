#include "game/bike/contact_shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/bike/bike_control.h"

namespace game {

namespace {

constexpr float kLift = 0.03f;      // m over the ground, so the blob never fights the track's faces
constexpr float kAirProbe = 40.0f;  // m below the bike searched for ground in the air

// A unit disc on the xz plane, dark in the middle and clear at its rim, the falloff in its vertex
// colours' alpha: rings spaced closer where the darkness changes fastest give a smooth edge
// without a texture to fetch (software GL pays for every fetch).
dl::MeshPtr softDisc() {
  constexpr int kSides = 24;
  constexpr float kRings[] = {0.0f, 0.4f, 0.62f, 0.8f, 0.92f, 1.0f};  // of the radius (0.5)
  constexpr int kRingCount = 6;
  auto m = std::make_shared<dl::Mesh>();
  auto darknessAt = [](float r) {  // full to 0.4 of the radius, then a smooth fall to the rim
    const float t = std::clamp((r - 0.4f) / 0.6f, 0.0f, 1.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
  };
  m->vertices.push_back({0, 0, 0});
  m->colors.push_back({1, 1, 1, 1});
  for (int ring = 1; ring < kRingCount; ++ring)
    for (int i = 0; i < kSides; ++i) {
      const float a = 6.2831853f * float(i) / kSides;
      const float r = kRings[ring];
      m->vertices.push_back({0.5f * r * std::sin(a), 0, 0.5f * r * std::cos(a)});
      m->colors.push_back({1, 1, 1, darknessAt(r)});
    }
  auto at = [](int ring, int i) {
    return ring == 0 ? 0u : uint32_t(1 + (ring - 1) * kSides + i % kSides);
  };
  for (int i = 0; i < kSides; ++i)
    m->triangles.insert(m->triangles.end(), {0, at(1, i), at(1, i + 1)});
  for (int ring = 1; ring + 1 < kRingCount; ++ring)
    for (int i = 0; i < kSides; ++i)
      m->triangles.insert(m->triangles.end(), {at(ring, i), at(ring + 1, i), at(ring + 1, i + 1),
                                               at(ring, i), at(ring + 1, i + 1), at(ring, i + 1)});
  m->normals.assign(m->vertices.size(), dl::Vec3(0, 1, 0));
  m->uv.assign(m->vertices.size(), dl::Vec2(0));
  m->recalculateBounds();
  return m;
}

dl::MaterialPtr shadowMaterial() {
  auto m = std::make_shared<dl::Material>();
  m->name = "ContactShadow";
  m->color = dl::Color{0.0f, 0.0f, 0.0f, 1.0f};
  m->transparent = true;
  m->unlit = true;
  m->vertexColors = true;
  return m;
}

}  // namespace

void ContactShadow::lateFrameStep() {
  if (!bike) return hide();
  dl::Vec3 point{0}, normal{0};
  int grounded = 0;
  for (const WheelComponent& w : bike->wheels) {
    dl::WheelCollider* wheel = w.collider.get();
    dl::WheelHit hit;
    if (wheel && wheel->getGroundHit(hit)) {
      point += hit.point;
      normal += hit.normal;
      ++grounded;
    }
  }
  if (grounded > 0) return place(point / float(grounded), glm::normalize(normal), 0.0f);
  auto* world = findSystem<dl::PhysicsWorld>();
  const dl::Vec3 from = bike->gameObject().transform().position();
  auto hit = world ? world->raycast(from, dl::Vec3(0, -1, 0), kAirProbe, groundMask) : std::nullopt;
  if (!hit) return hide();
  place(hit->point, hit->normal, hit->distance);
}

void ContactShadow::place(const dl::Vec3& point, const dl::Vec3& normal, float height) {
  dl::MeshRenderer* renderer = blob.get();
  if (!renderer) return;
  const float fade = std::clamp(1.0f - height / fadeHeight, 0.0f, 1.0f);
  if (fade <= 0.0f) return hide();
  if (!renderer->enabled()) renderer->setEnabled(true);
  renderer->material->color.a = darkness * fade;
  // Lie on the ground, turned to the bike's heading as seen on that ground.
  dl::Vec3 ahead = bike->gameObject().transform().forward();
  ahead -= normal * glm::dot(ahead, normal);
  if (glm::length(ahead) < 1e-3f) ahead = glm::cross(normal, dl::Vec3(1, 0, 0));
  const float spread = 1.0f + 0.6f * (1.0f - fade);
  transform().setPositionAndRotation(point + normal * kLift,
                                     dl::LookRotation(glm::normalize(ahead), normal));
  transform().setLocalScale(dl::Vec3(width * spread, 1.0f, length * spread));
}

void ContactShadow::hide() {
  if (dl::MeshRenderer* renderer = blob.get(); renderer && renderer->enabled())
    renderer->setEnabled(false);
}

ContactShadow& addContactShadow(dl::GameObject& shadowObject, BikeControl& bike,
                                unsigned groundMask) {
  static const dl::MeshPtr disc = softDisc();
  auto& renderer = shadowObject.addComponent<dl::MeshRenderer>();
  renderer.mesh = disc;
  renderer.material = shadowMaterial();
  renderer.castShadows = false;
  renderer.setEnabled(false);
  auto& shadow = shadowObject.addComponent<ContactShadow>();
  shadow.bike = bike;
  shadow.blob = renderer;
  shadow.groundMask = groundMask;
  return shadow;
}

}  // namespace game
