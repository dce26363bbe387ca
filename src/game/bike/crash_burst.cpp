/*
 * Watches the bike once a frame and fires particle bursts on two changes: the crash flag going up,
 * and a wheel touching down after a fast fall. Each frame is compared with the state kept from the
 * one before, so a burst fires once and not for as long as the state lasts. Both emitters are
 * children of one object, which is moved to the bike just before they emit.
 */
#include "game/bike/crash_burst.h"

#include "engine/core/engine.h"
#include "engine/math/rotation.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "game/bike/bike_control.h"

namespace game {

void CrashBurst::lateFrameStep() {
  BikeControl* b = bike.get();
  if (!b) return;
  const dl::Vec3 at = b->gameObject().transform().position();
  bool grounded = false;
  // One wheel down is enough to count as landed.
  for (const WheelComponent& w : b->wheels)
    grounded = grounded || (w.collider && w.collider->isGrounded());
  const auto* body = b->gameObject().getComponent<dl::RigidBody>();
  // Positive while falling, negative while rising.
  const float down = body ? -body->velocity().y : 0.0f;
  if (b->crash && !wasCrashed_) {
    transform().setPosition(at);
    if (dl::ParticleEmitter* e = dirt.get()) e->emit(dirtCount);
    if (dl::ParticleEmitter* e = parts.get()) e->emit(partsCount);
  } else if (grounded && !wasGrounded_ && fall_ > hardLanding && !b->crash) {
    transform().setPosition(at);
    // Half the crash's dirt, 14 of the default 28, and no parts.
    if (dl::ParticleEmitter* e = dirt.get()) e->emit(dirtCount / 2);
  }
  // Stored only after the tests above, which need last frame's values.
  wasCrashed_ = b->crash;
  wasGrounded_ = grounded;
  // The touch-down test reads the last airborne frame's speed, since contact may already have
  // slowed the body.
  fall_ = grounded ? 0.0f : down;
}

namespace {

dl::ParticleEmitter& burst(dl::GameObject& parent, const char* name) {
  dl::GameObject& o = parent.engine().createObject(name, &parent.transform());
  o.transform().setLocalRotation(dl::Euler(-90.0f, 0.0f, 0.0f));  // forward is up
  auto& p = o.addComponent<dl::ParticleEmitter>();
  p.rate = 0.0f;  // only bursts
  p.spread = 0.9f;
  return p;
}

}  // namespace

CrashBurst& addCrashBurst(dl::GameObject& burstObject, BikeControl& bike) {
  dl::ParticleEmitter& dirt = burst(burstObject, "CrashDirt");
  dirt.startColor = {0.5f, 0.38f, 0.25f, 0.9f};
  dirt.startSpeed = 4.5f;
  dirt.lifetime = 1.3f;
  dirt.startSize = 0.45f;
  dirt.endSize = 1.6f;
  dirt.gravity = {0.0f, -4.0f, 0.0f};
  dl::ParticleEmitter& parts = burst(burstObject, "CrashParts");
  parts.startColor = {0.16f, 0.15f, 0.14f, 1.0f};
  parts.startSpeed = 7.0f;
  parts.lifetime = 1.0f;
  parts.startSize = 0.16f;
  parts.endSize = 0.12f;
  parts.gravity = {0.0f, -9.8f, 0.0f};
  auto& c = burstObject.addComponent<CrashBurst>();
  c.bike = bike;
  c.dirt = dirt;
  c.parts = parts;
  return c;
}

}  // namespace game
