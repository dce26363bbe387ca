// Dust, skid smoke and rolling or skidding sounds of a wheel on the ground, by surface kind,
// the dust in the ground's own colour (surface_dust.h).
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine_services.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_emitter.h"
#include "game/bike/bike_control.h"
#include "game/bike/bike_require.h"
#include "game/bike/surface_dust.h"

namespace game {

using dl::Mathf::Clamp;
using dl::Mathf::Lerp;

namespace {

// The engine has no object copy: the effect is a new object that takes over the template's
// emitter settings.
dl::GameObject& copySurfaceEffect(dl::Engine& engine, const dl::ParticleEmitter& from,
                                  dl::Transform& parent, const dl::Vec3& position) {
  dl::GameObject& effect = createObject(engine, "WheelParticle", &parent);
  effect.transform().setPositionAndRotation(position, dl::Quat{1, 0, 0, 0});
  dl::ParticleEmitter& p = effect.addComponent<dl::ParticleEmitter>();
  p.emissionEnabled = from.emissionEnabled;
  p.rate = from.rate;
  p.startColor = from.startColor;
  p.startSpeed = from.startSpeed;
  p.spread = from.spread;
  p.lifetime = from.lifetime;
  p.startSize = from.startSize;
  p.endSize = from.endSize;
  p.gravity = from.gravity;
  p.maxParticles = from.maxParticles;
  p.texture = from.texture;
  dl::AudioSource& s = effect.addComponent<dl::AudioSource>();
  s.loop = true;  // rolling and skidding sounds last as long as the contact
  return effect;
}

}  // namespace

dl::ParticleEmitter* BikeControl::effectEmitter(int i) {
  const size_t k = static_cast<size_t>(i);
  dl::GameObject* effect = Particle[k].get();
  if (!effect) return nullptr;
  dl::ParticleEmitter* emitter = effectEmitters_[k].get();
  dl::AudioSource* sound = effectSounds_[k].get();
  if (!emitter || !sound || &emitter->gameObject() != effect || &sound->gameObject() != effect) {
    emitter = effect->getComponent<dl::ParticleEmitter>();
    effectEmitters_[k] = emitter;
    effectSounds_[k] = effect->getComponent<dl::AudioSource>();
  }
  return emitter;
}

void BikeControl::surfaceEffects(int i, const dl::WheelHit& hit, float dt) {
  WheelComponent& w = wheels[static_cast<size_t>(i)];
  dl::Ref<dl::GameObject>& slot = Particle[static_cast<size_t>(i)];
  if (!slot) {
    dl::GameObject& tmpl = *bikeParticles.brakeParticleTemplate;
    auto& emitter = need(tmpl.getComponent<dl::ParticleEmitter>(), "a template particle emitter");
    slot = copySurfaceEffect(engine(), emitter, transform(), w.wheel->transform().position());
  }
  dl::ParticleEmitter& P = need(effectEmitter(i), "effect emitter");
  dl::AudioSource& S = need(effectSounds_[static_cast<size_t>(i)].get(), "effect sound");

  const float sideSlip = std::fabs(hit.sidewaysSlip);
  bool dusty = false;
  for (const HitGround& h : bikeSetting.hitGround) {
    if (!hit.collider || !hit.collider->compareTag(h.tag)) continue;
    dusty = h.grounded;  // with several matches the last one decides
    if ((brake || sideSlip > bikeconst::kSkidSoundSlip) && speed > 1.0f)
      S.clip = h.brakeSound;
    else if (S.clip != h.groundSound && !S.isPlaying())
      S.clip = h.groundSound;
    P.startColor = h.brakeColor;
  }
  // The ground's own colour where its level knows it: sand throws pale dust, wet earth mud.
  if (hit.collider)
    if (const SurfaceDust* table = SurfaceDust::of(hit.collider->gameObject()))
      if (std::optional<dl::Color> c = table->colorOf(hit.collider->gameObject()))
        P.startColor = *c;

  const bool skidding = (brake || sideSlip > bikeconst::kSkidSmokeSlip) && speed > 1.0f;
  if (dusty && speed > 5.0f && !brake) {
    // Dust. The tyres' rolling is heard on the bike's rolling channel, by ground and speed
    // (bike_ride_sounds.h), so the wheel's own channel, which carries its skids, fades out.
    P.emissionEnabled = true;
    S.volume = Lerp(S.volume, 0.0f, dt * 10.0f);
  } else if (skidding && (accel < 0.0f || i == 1)) {
    if (!S.isPlaying()) S.play();
    P.emissionEnabled = true;
    S.volume = Clamp(speed / 60.0f, 0.0f, 1.0f);
  } else if (skidding) {
    // A front wheel skidding without the brake pedal keeps its effect as it was.
  } else {
    P.emissionEnabled = false;
    S.volume = Lerp(S.volume, 0.0f, dt * 10.0f);
  }
}

}  // namespace game
