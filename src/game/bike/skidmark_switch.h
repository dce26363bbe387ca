#pragma once
// Switches the skid-mark emitter that the skid-mark builder puts on a physics wheel's object.
#include "engine/core/game_object.h"

namespace game {

// Does nothing when the object carries no emitter.
void setSkidmarkEmitter(dl::GameObject& wheelObject, bool on);

}  // namespace game
