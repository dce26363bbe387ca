#include "game/bike/contact_shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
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

// Discs of one darkness stacked on the xz plane, each smaller than the last: seen together they
// darken towards the middle in steps, a soft edge without a texture to fetch (software GL pays
// for every fetch) and without vertex colours (a black disc whose alpha came from them left no
// mark on the ground in the pictures, while a plain one did).
constexpr float kLayerRadii[] = {0.5f, 0.4f, 0.3f, 0.2f};  // of a unit disc
constexpr int kLayers = 4;

dl::MeshPtr softDisc() {
  constexpr int kSides = 20;
  auto m = std::make_shared<dl::Mesh>();
  for (int layer = 0; layer < kLayers; ++layer) {
    const auto centre = uint32_t(m->vertices.size());
    m->vertices.push_back({0, 0, 0});
    for (int i = 0; i < kSides; ++i) {
      const float a = 6.2831853f * float(i) / kSides;
      const float r = kLayerRadii[layer];
      m->vertices.push_back({r * std::sin(a), 0, r * std::cos(a)});
    }
    for (int i = 0; i < kSides; ++i)
      m->triangles.insert(m->triangles.end(), {centre, centre + 1 + uint32_t(i),
                                               centre + 1 + uint32_t((i + 1) % kSides)});
  }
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
  return m;
}

}  // namespace

float ContactShadow::layerAlpha(float middle) {
  return 1.0f - std::pow(1.0f - std::clamp(middle, 0.0f, 0.99f), 1.0f / kLayers);
}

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
  auto* world = engine().findSystem<dl::PhysicsWorld>();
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
  // Each layer's alpha, so that all of them over one another give `darkness` in the middle.
  renderer->material->color.a = layerAlpha(darkness * fade);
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
