#pragma once
// Registers the game's three scenes (splash, menu, ride) with the engine.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "game/level/level_folder.h"
#include "game/scenes/ride_scene.h"
#include "game/state/scene_numbers.h"

namespace dl {
class Engine;
}

namespace game {

struct GameSetup {
  std::filesystem::path levelsDir;  // empty: the shipped levels
  // The player's own level files, offered after the shipped ones; empty: none.
  std::filesystem::path playerLevelsDir;
  std::filesystem::path garageFile;  // empty: the shipped bikes and riders
  RideRider rider;                   // empty: the player rides
  // The links and ad unit identifiers; empty: the shipped assets/services.json.
  std::filesystem::path servicesFile;
  // Where recorded rides are kept (the data folder's replays/); empty: not kept.
  std::filesystem::path replaysDir;
  // Shown on the main menu when not empty: a window run whose progress will not be kept.
  std::string progressNote;
};

// Reads the level files once (bad ones are reported and left out) and the service
// configuration (a bad file is reported and the built-in values used), and registers the scenes.
// Returns the folder so the caller can report its issues.
std::shared_ptr<const LevelFolder> registerGameScenes(dl::Engine& engine, const GameSetup& setup);

}  // namespace game
