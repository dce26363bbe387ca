#pragma once
// The menu scene (scene index 1): the menu's canvas with every panel, the two 3D showrooms
// behind it, and the menu's controllers with every scene field wired.
#include <string>

#include "engine/core/game_object.h"
#include "game/garage/garage.h"

namespace dl {
class Engine;
}

namespace game {

// `progressNote`, when not empty, is shown on the main menu (progress that will not be kept).
void buildMenuScene(dl::Engine& engine, const Garage& garage, const std::string& progressNote = "");

}  // namespace game
