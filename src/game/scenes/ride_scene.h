#pragma once
// The ride scene (scene index 2): the chosen level built from its file, the bike, the cameras,
// the ride controller with every scene field wired, and the ride's screens.
#include <vector>

#include "engine/core/engine.h"
#include "game/level/level_file.h"

namespace game {

struct RideSceneOptions {
  const std::vector<LevelFile>* levels = nullptr;  // every good level file
  bool autoplay = false;                           // the autopilot rides and answers dialogs
  bool acceptVideos = false;                       // ... and asks for the offers' videos
};

void buildRideScene(dl::Engine& engine, const RideSceneOptions& options);

// Number of bike and rider looks the ride can dress; the selection screens offer as many.
inline constexpr int kBikeLooks = 6;
inline constexpr int kRiderLooks = 4;

}  // namespace game
