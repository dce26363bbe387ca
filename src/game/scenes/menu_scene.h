#pragma once
// The menu scene (scene index 1): the menu's canvas with every panel, the two 3D showrooms
// behind it, and the menu's controllers with every scene field wired.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/garage/garage.h"
#include "game/level/level_folder.h"

namespace dl {
class Engine;
}

namespace game {

// `progressNote`, when not empty, is shown on the main menu (progress that will not be kept).
// `playerLevels` are listed after the shipped levels of their mode.
void buildMenuScene(dl::Engine& engine, const Garage& garage, const std::string& progressNote = "",
                    const std::vector<PlayerLevelEntry>& playerLevels = {});

}  // namespace game
