#include "game/camera/gravitycamera_handler.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/camera/bike_camera.h"

namespace game {

float GravityCameraEase::weight() const {
  // Smoothstep: starts and ends at rest, so neither the change in nor the change out jolts.
  return progress_ * progress_ * (3.0f - 2.0f * progress_);
}

void GravityCameraEase::onEnable() {
  // Switched on: at once where the follow camera is, before this frame draws.
  progress_ = 0;
  place(0.0f);
}

bool GravityCameraEase::targetInZone() const {
  if (!zone || !target) return false;
  const auto* box = zone->getComponent<dl::BoxCollider>();
  if (!box) return false;
  const dl::Transform& t = zone->transform();
  const dl::Vec3 local =
      glm::inverse(t.rotation()) * (target->transform().position() - t.position()) - box->center;
  const dl::Vec3 half = box->size * 0.5f;
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y &&
         std::fabs(local.z) <= half.z;
}

void GravityCameraEase::lateFrameStep() {
  place(engine().time().unscaledDeltaTime());
}

void GravityCameraEase::place(float dt) {
  if (!follow)
    if (auto* bikeCamera = engine().findObjectOfType<BikeCamera>()) {
      follow = bikeCamera->gameObject();
      if (!target) target = bikeCamera->target;
    }
  if (!follow) return;
  const float goal = targetInZone() ? 1.0f : 0.0f;
  progress_ = dl::Mathf::MoveTowards(progress_, goal, dt / std::max(settings.easeSeconds, 1e-3f));
  const float w = weight();

  const dl::Transform& from = follow->transform();
  dl::Vec3 back = from.rotation() * dl::Vec3(0, 0, -1);
  back.y = 0;
  back = glm::length(back) > 1e-4f ? glm::normalize(back) : dl::Vec3(0);
  const dl::Vec3 offset =
      dl::Vec3(0, settings.rise, 0) + back * settings.pullBack + side * settings.swing;
  const dl::Vec3 position = from.position() + offset * w;
  dl::Quat rotation = from.rotation();
  if (target) {
    // Keep the bike where the follow camera keeps it: look at the point the follow camera
    // looks at, at the bike's distance.
    const float reach = glm::length(target->transform().position() - from.position());
    const dl::Vec3 aim = from.position() + from.rotation() * dl::Vec3(0, 0, reach);
    if (glm::length(aim - position) > 1e-3f)
      rotation = dl::Slerp(from.rotation(), dl::LookRotation(aim - position), w);
  }
  transform().setPositionAndRotation(position, rotation);
  const auto* lens = follow->getComponent<dl::Camera>();
  if (auto* camera = getComponent<dl::Camera>(); camera && lens)
    camera->fieldOfView = lens->fieldOfView + settings.widen * w;
}

}  // namespace game
