#include "game/bike/bike_ride_sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "game/bike/bike_control.h"

namespace game {
namespace {

constexpr float kEase = 0.2f;         // of the way to a new level per step (about 0.1 s)
constexpr float kMinAirTime = 0.15f;  // s off the ground before touching down is a landing

struct Contact {
  const HitGround* ground = nullptr;
  float rollingSpeed = 0.0f;  // speed units: how fast the tyre's tread runs over it
};

// The ground under the rear wheel, else under the front: the last entry of the bike's list
// whose tag the ground carries, as the wheels' own effects decide. The tyre is heard by how fast
// it turns, so a bike settling on its springs or a locked wheel sliding makes no rolling sound.
Contact contactOf(const BikeControl& bike) {
  for (int i : {1, 0}) {
    const dl::WheelCollider* c = bike.wheels[size_t(i)].collider.get();
    dl::WheelHit hit;
    if (!c || !c->getGroundHit(hit) || !hit.collider) continue;
    const HitGround* found = nullptr;
    for (const HitGround& h : bike.bikeSetting.hitGround)
      if (hit.collider->compareTag(h.tag)) found = &h;
    if (!found) continue;
    constexpr float kRpmToMetresPerSecond = 6.2831853f / 60.0f;
    return {found,
            std::fabs(c->rpm()) * kRpmToMetresPerSecond * c->radius * BikeControl::kSpeedFactor};
  }
  return {};
}

float towards(float from, float to) {
  return from + (to - from) * kEase;
}

float share(float speed, float full) {
  return std::clamp(speed / full, 0.0f, 1.0f);
}

}  // namespace

float BikeRideSounds::rollingLevel(float speed) {
  // Nothing at rest; the tyres are heard from walking pace and swell up to speed 150.
  return speed < 1.0f ? 0.0f : std::pow(share(speed - 1.0f, 150.0f), 0.6f);
}

float BikeRideSounds::windLevel(float speed) {
  // The air's push grows with the square of the speed: barely there below 50, loud at the top.
  const float s = share(speed, 200.0f);
  return s * s;
}

float BikeRideSounds::scrapeLevel(float speed) {
  return share(speed, 40.0f);
}

float BikeRideSounds::landingLevel(float impact) {
  // A hop off a bump is not a landing; from 1.5 m/s down it is, full from 14 m/s (a drop of
  // five metres under the bike's double gravity in the air).
  return impact < 1.5f ? 0.0f : std::clamp(0.15f + (impact - 1.5f) / 14.7f, 0.0f, 1.0f);
}

void BikeRideSounds::fixedStep() {
  BikeControl* bike = getComponent<BikeControl>();
  if (!bike) return;
  const float dt = time().fixedDeltaTime();
  roll(*bike, dt);
  land(*bike, dt);
}

void BikeRideSounds::roll(BikeControl& bike, float) {
  const float speed = bike.speed;
  if (dl::AudioSource* r = rolling.get()) {
    const Contact contact = contactOf(bike);
    const HitGround* ground = contact.ground;
    if (ground && ground->groundSound && r->clip != ground->groundSound) {
      r->clip = ground->groundSound;
      r->play();
    }
    const bool onTyres = ground && ground->groundSound && !bike.crash;
    r->volume = towards(r->volume, onTyres ? rollingLevel(contact.rollingSpeed) : 0.0f);
    r->pitch = 0.7f + 0.8f * share(contact.rollingSpeed, 150.0f);  // pitch 1 near speed 60
  }
  if (dl::AudioSource* w = wind.get()) {
    w->volume = towards(w->volume, windLevel(speed));
    w->pitch = 0.8f + 0.5f * share(speed, 200.0f);
  }
  if (dl::AudioSource* s = scrape.get()) {
    s->volume = towards(s->volume, bike.crash ? scrapeLevel(speed) : 0.0f);
    s->pitch = 0.8f + 0.4f * share(speed, 60.0f);
  }
}

void BikeRideSounds::land(BikeControl& bike, float dt) {
  const auto down = [&](size_t i) {
    const dl::WheelCollider* c = bike.wheels[i].collider.get();
    return c && c->isGrounded();
  };
  if (!down(0) && !down(1)) {
    airTime_ += dt;
    const dl::RigidBody* body = bike.myRigidbody.get();
    fallSpeed_ = body ? std::max(0.0f, -body->velocity().y) : 0.0f;
    return;
  }
  dl::AudioSource* l = landing.get();
  if (airTime_ >= kMinAirTime && l && l->clip) {
    const float level = landingLevel(fallSpeed_);
    if (level > 0.0f) l->playOneShot(l->clip, level);
  }
  airTime_ = 0.0f;
}

}  // namespace game
