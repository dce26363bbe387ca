#pragma once
// A simple particle emitter: emits `rate` particles per second while emission is on, each with
// the start colour, speed and lifetime; they drift, fade and grow from startSize to endSize.
// Simulated in game time, in world space (a moving emitter leaves a trail), with the emitter's
// own random numbers so effects never disturb the game's random sequence.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/render/texture.h"

namespace dl {

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  Color color;
  float age = 0, lifetime = 1, size = 0.3f;
};

class ParticleEmitter : public Component {
 public:
  bool emissionEnabled = true;
  float rate = 10.0f;  // particles per second
  Color startColor = Color::white();
  float startSpeed = 1.0f;   // m/s along the emitter's forward, with spread
  float spread = 0.3f;       // 0 = straight, 1 = wide cone
  float lifetime = 1.0f;     // s
  float startSize = 0.3f;    // m
  float endSize = 0.8f;      // m
  Vec3 gravity{0, 0.5f, 0};  // m/s², smoke rises
  int maxParticles = 500;
  // m, width (along right) and height (along up) of the rectangle particles start on; zero:
  // all start at the emitter.
  Vec2 spawnArea{0};
  TexturePtr texture;  // null: soft round puff
  // s: above zero, each particle is drawn as a thin streak along the particles' mean velocity,
  // as long as the way they travel in this time and its size wide (at least a pixel and a half
  // on screen), in place of a camera-facing square: rain, sparks.
  float streak = 0.0f;

  const std::vector<Particle>& particles() const { return particles_; }
  // Spawns `count` particles at once (also while emission is off), up to maxParticles.
  void emit(int count);
  void clear() { particles_.clear(); }
  // Advances the particles by dt seconds (the frame step does this with the frame's game time).
  void simulate(float dt);

 protected:
  void awake() override;
  void frameStep() override;

 private:
  std::vector<Particle> particles_;
  float carry_ = 0;  // fraction of a particle left over between frames
  uint32_t rng_ = 0x9e3779b9u;
  float random01();
  void spawn();
};

}  // namespace dl
