// The game synthesises its sounds at start-up; until the clip synthesis is part of the engine
// the bike's channels carry no clips and play silence.
#include "game/content/bike_sounds.h"

namespace game {

BikeEngineSounds bikeEngineSounds() {
  return {};
}

BikeSurfaceSounds bikeSurfaceSounds() {
  return {};
}

}  // namespace game
