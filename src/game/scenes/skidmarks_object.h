#pragma once
// The ride's skid-mark builder: one object at the origin that draws every tyre mark of the scene.
#include "engine/core/game_object.h"

namespace dl {
class Engine;
}

namespace game {

class Skidmarks;

// Creates it inside a running engine.build.
Skidmarks& buildSkidmarks(dl::Engine& e);

}  // namespace game
