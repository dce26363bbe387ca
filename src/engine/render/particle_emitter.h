#pragma once
// A simple particle emitter: emits `rate` particles per second while emission is on, each with
// the start colour, speed and lifetime; they drift, fade and shrink. Simulated in game time.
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
  TexturePtr texture;  // null: soft round puff

  const std::vector<Particle>& particles() const { return particles_; }
  void emit(int count);

 protected:
  void frameStep() override;

 private:
  std::vector<Particle> particles_;
  float carry_ = 0;  // fraction of a particle left over between frames
};

}  // namespace dl
