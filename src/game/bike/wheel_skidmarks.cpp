#include "game/bike/wheel_skidmarks.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "game/bike/skidmarks.h"

namespace game {

void WheelSkidmarks::start() {
  skidCaller = transform().root().gameObject();
  wheel_col = gameObject().getComponent<dl::WheelCollider>();
  skidmarks = engine().findObjectOfType<Skidmarks>();
  if (!skidmarks) dl::logWarning("No skidmarks object found. Skidmarks will not be drawn");
}

void WheelSkidmarks::onDisable() {
  lastSkidmark = -1;  // switched off (in the air): the next mark starts a new strip
}

void WheelSkidmarks::fixedStep() {
  dl::WheelCollider* wheel = wheel_col.get();
  Skidmarks* builder = skidmarks.get();
  if (!wheel || !builder) return;
  dl::WheelHit hit;
  const bool touching = wheel->getGroundHit(hit);
  const float slip = touching ? std::abs(hit.sidewaysSlip) : 0.0f;
  if (slip > startSlipValue) {
    // Laid a little ahead of the contact, where the wheel will be once the mesh is drawn.
    dl::Vec3 velocity{0.0f};
    if (dl::GameObject* bike = skidCaller.get())
      if (auto* body = bike->getComponent<dl::RigidBody>()) velocity = body->velocity();
    const dl::Vec3 at = hit.point + 2.0f * dl::Time::kFixedDeltaTime * velocity;
    // From nothing at the threshold: each strip fades and tapers in and out at its ends.
    const float intensity = (slip - startSlipValue) * intensityPerSlip;
    lastSkidmark = builder->AddSkidMark(at, hit.normal, intensity, lastSkidmark);
  } else {
    lastSkidmark = -1;
  }
}

}  // namespace game
