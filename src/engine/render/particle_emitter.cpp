#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace dl {

float ParticleEmitter::random01() {
  // xorshift32: cheap, and each emitter has its own sequence.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  const Transform& t = transform();
  // A direction inside a cone around forward: offset on the forward's perpendicular plane.
  float angle = random01() * 6.2831853f;
  float radius = std::sqrt(random01()) * spread;
  Vec3 dir = t.forward() + (t.right() * std::cos(angle) + t.up() * std::sin(angle)) * radius;
  float len = glm::length(dir);
  if (len > 1e-6f) dir /= len;
  Particle p;
  p.position = t.position();
  if (spawnArea.x > 0 || spawnArea.y > 0) {
    // Anywhere on a rectangle across the emitter's forward: a sheet of rain, a wall of streaks.
    p.position +=
        t.right() * (random01() - 0.5f) * spawnArea.x + t.up() * (random01() - 0.5f) * spawnArea.y;
  }
  p.velocity = dir * startSpeed * (0.8f + 0.4f * random01());
  p.color = startColor;
  p.lifetime = std::max(lifetime * (0.85f + 0.3f * random01()), 1e-3f);
  p.size = startSize;
  particles_.push_back(p);
}

void ParticleEmitter::emit(int count) {
  for (int i = 0; i < count; ++i)
    spawn();
}

void ParticleEmitter::simulate(float dt) {
  if (dt <= 0.0f) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = startSize + (endSize - startSize) * t;
    // Fade in over a tenth of a second (less for short lives) and out over the last part of
    // the life, so puffs neither pop in nor vanish at once.
    float fadeIn = std::min(p.age / std::min(0.1f, p.lifetime * 0.125f), 1.0f);
    float fadeOut = std::min((1.0f - t) * 1.6f, 1.0f);
    p.color.a = fadeIn * fadeOut * startColor.a;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emissionEnabled && rate > 0.0f) {
    carry_ += rate * dt;
    int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    emit(n);
  }
}

void ParticleEmitter::awake() {
  // Seeded from what the scene says about the emitter (its name and place), so the same scene
  // gives the same particles, and emitters in different places differ.
  uint32_t h = 2166136261u;
  auto mix = [&](uint32_t v) { h = (h ^ v) * 16777619u; };
  for (unsigned char c : gameObject().name())
    mix(c);
  Vec3 p = transform().position();
  for (float f : {p.x, p.y, p.z})
    mix(static_cast<uint32_t>(static_cast<int32_t>(std::lround(f * 100.0f))));
  rng_ = h ? h : 1;
}

void ParticleEmitter::frameStep() {
  simulate(time().deltaTime());
}

}  // namespace dl
