#pragma once
// The moment of a crash: a burst of dirt and bits of the bike thrown up where the rider comes
// off, and a puff of dust under the wheels on a hard landing.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_emitter.h"

namespace game {

class BikeControl;

class CrashBurst : public dl::Component {
 public:
  dl::Ref<BikeControl> bike;
  dl::Ref<dl::ParticleEmitter> dirt;   // soft clods, thrown up and falling back
  dl::Ref<dl::ParticleEmitter> parts;  // small dark bits, faster and farther
  int dirtCount = 28, partsCount = 14;
  float hardLanding = 7.0f;  // m/s of fall at touch-down that raises a puff

 protected:
  void lateFrameStep() override;

 private:
  bool wasCrashed_ = false;
  bool wasGrounded_ = true;
  float fall_ = 0;  // m/s downward last frame in the air
};

// The burst's emitters as an object of its own (not under the bike, so the particles do not
// ride along with it), following `bike`.
CrashBurst& addCrashBurst(dl::GameObject& burstObject, BikeControl& bike);

}  // namespace game
