#pragma once
// The ride scene (scene index 2): the chosen level built from its file, the bike, the cameras,
// the ride controller with every scene field wired, and the ride's screens.
#include <vector>

#include "engine/core/engine.h"
#include "game/garage/garage.h"
#include "game/level/level_file.h"

namespace game {

struct RideSceneOptions {
  const std::vector<LevelFile>* levels = nullptr;  // every good level file
  bool autoplay = false;                           // the autopilot rides and answers dialogs
  bool acceptVideos = false;                       // ... and asks for the offers' videos
  const Garage* garage = nullptr;                  // bikes and riders; null: the fallback garage
};

void buildRideScene(dl::Engine& engine, const RideSceneOptions& options);

}  // namespace game
