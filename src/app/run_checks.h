#pragma once
// Refusing a run that could only ride nothing: a --levels folder without one sound level, or
// --ride naming a level that is not there. Each is told on stderr with a non-zero exit status
// rather than starting a ride without a track.
#include <optional>

#include "app/options.h"
#include "game/level/level_folder.h"

namespace dl {

// The exit status to stop with, or nothing when the run can go ahead.
std::optional<int> refuseUnplayableRun(const AppOptions& o, const game::LevelFolder& folder);

}  // namespace dl
