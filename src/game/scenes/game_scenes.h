#pragma once
// The game's three scenes by index: 0 splash, 1 menu, 2 ride.
#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "game/level/level_folder.h"

namespace game {

inline constexpr int kSplashScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kRideScene = 2;

struct GameSetup {
  std::filesystem::path levelsDir;   // empty: the shipped levels
  std::filesystem::path garageFile;  // empty: the shipped bikes and riders
  bool autoplay = false;
  bool acceptVideos = false;  // the autopilot asks for the offers' videos
  // The links and ad unit identifiers; empty: the shipped assets/services.json.
  std::filesystem::path servicesFile;
};

// Reads the level files once (bad ones are reported and left out) and the service
// configuration (a bad file is reported and the built-in values used), and registers the scenes.
// Returns the folder so the caller can report its issues.
std::shared_ptr<const LevelFolder> registerGameScenes(dl::Engine& engine, const GameSetup& setup);

}  // namespace game
