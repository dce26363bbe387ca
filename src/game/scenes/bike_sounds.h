#pragma once
// The bike's sound clips: engine layers, boost, gear change, crash, wind, landing, scrape, and
// the rolling and skidding sounds of each surface kind.
#include "engine/audio/audio_clip.h"

namespace game {

struct BikeEngineSounds {
  dl::AudioClipPtr idle, low, high, nitro, gear, crash, wind, landing, scrape;
};

struct BikeSurfaceSounds {
  dl::AudioClipPtr rollStreet, rollDirt, rollGrass, skidStreet, skidDirt;
};

BikeEngineSounds bikeEngineSounds();
BikeSurfaceSounds bikeSurfaceSounds();

}  // namespace game
