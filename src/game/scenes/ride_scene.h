#pragma once
// The ride scene (scene index 2): the chosen level built from its file, the bike, the cameras,
// the ride controller with every scene field wired, and the ride's screens.
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "game/garage/garage.h"
#include "game/level/center_line.h"
#include "game/level/level_file.h"

namespace dl {
class Engine;
}

namespace game {

class BikeControl;

// Puts a rider other than the player on a built ride (the autopilot): called once the bike and
// the level's centre line are in the scene. The scenes know nothing of who rides.
using RideRider = std::function<void(dl::Engine&, BikeControl& bike,
                                     const std::vector<CenterLinePoint>& centerLine)>;

class ReplayShelf;

struct RideSceneOptions {
  const std::vector<LevelFile>* levels = nullptr;  // every good level file
  const Garage* garage = nullptr;                  // bikes and riders; null: the fallback garage
  RideRider rider;                                 // empty: the player rides
  ReplayShelf* shelf = nullptr;                    // where rides are kept; null: nowhere
};

void buildRideScene(dl::Engine& engine, const RideSceneOptions& options);

// The ride's sun: the one light every ride (and a level's preview picture) is lit by.
void addRideSun(dl::Engine& engine);

}  // namespace game
