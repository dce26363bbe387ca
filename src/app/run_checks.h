#pragma once
// Refusing a run that could only ride nothing: a --levels folder without one sound level, or
// --ride naming a level that is not there. Each is told on stderr with a non-zero exit status
// rather than starting a ride without a track.
#include <optional>
#include <string>

#include "app/options.h"
#include "engine/core/prefs.h"
#include "game/level/level_folder.h"

namespace dl {

// The exit status to stop with, or nothing when the run can go ahead.
std::optional<int> refuseUnplayableRun(const AppOptions& o, const game::LevelFolder& folder);

// What the main menu of a window run says when the player's progress will not be kept (no data
// folder, or a store that cannot be written: the log says why); empty when it will be, and for
// headless runs, which report through their log and exit status.
std::string progressNote(const AppOptions& o, const Prefs& prefs);

}  // namespace dl
