// The engine layers and the boost come from the engine's clip synthesis, made once per run and
// shared by every bike. Gear change, crash and the surface sounds have no synthesised clip yet:
// those channels stay silent.
#include "game/content/bike_sounds.h"

#include <memory>

#include "engine/audio/synth/engine_sounds.h"

namespace game {

namespace {

dl::AudioClipPtr shared(dl::AudioClip clip) {
  return std::make_shared<const dl::AudioClip>(std::move(clip));
}

}  // namespace

BikeEngineSounds bikeEngineSounds() {
  static const BikeEngineSounds sounds = [] {
    BikeEngineSounds s;
    s.idle = shared(dl::synth::engineIdle());
    s.low = shared(dl::synth::engineMid());
    s.high = shared(dl::synth::engineHigh());
    s.nitro = shared(dl::synth::nitro());
    return s;
  }();
  return sounds;
}

BikeSurfaceSounds bikeSurfaceSounds() {
  return {};
}

}  // namespace game
