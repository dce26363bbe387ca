#pragma once
// The ride's screens: the dashboard, clock and messages, the on-screen riding controls and every
// dialog of a ride, wired to the ride controller and the follow camera.
#include "engine/core/game_object.h"

namespace dl {
class Engine;
}

namespace game {

class BikeCamera;
class GamePlayScript_Handler;

// Builds the ride canvas and fills in the controller's and the camera's screen fields.
void buildRideHud(dl::Engine& engine, GamePlayScript_Handler& controller, BikeCamera& camera);

}  // namespace game
