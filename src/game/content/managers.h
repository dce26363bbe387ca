#pragma once
// The run-long managers every scene brings: the sound manager with its channels and clips, and
// the coin wallet with its tables. The first copy of each survives scene changes; copies that
// later scenes bring remove themselves.
#include "engine/core/engine.h"

namespace game {

void buildPersistentManagers(dl::Engine& engine);

}  // namespace game
