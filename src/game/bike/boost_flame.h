#pragma once
// The boost's flame out of the exhaust: a white-yellow core inside an orange cone, clear at its
// tip. Its length follows how hard the exhaust burns (its particle rate) and flickers a little.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_emitter.h"

namespace game {

class BoostFlame : public dl::Component {
 public:
  dl::Ref<dl::ParticleEmitter> exhaust;  // its rate says how hard the boost burns
  dl::Ref<dl::MeshRenderer> cone;        // the flame's own renderer, on this object
  float fullRate = 50.0f;                // exhaust particles per second at the full flame
  float length = 0.8f;                   // m of the full flame

 protected:
  void lateFrameStep() override;
};

// A flame object under `exhaust`'s node, pointing the way the exhaust blows (its forward).
BoostFlame& addBoostFlame(dl::Engine& engine, dl::ParticleEmitter& exhaust);

}  // namespace game
