#pragma once
// The autopilot's ride of one level for the level check: the whole game headless on an exact
// clock, as a test rides it.
#include <filesystem>
#include <optional>

#include "game/level/level_file.h"

namespace dl {

// The riding time (s, the ride's own clock) of the autopilot's ride of `level` from the level
// folder `dir`; nothing when it failed or had not finished after `limitSeconds` of game time.
std::optional<double> autopilotRidingTime(const std::filesystem::path& dir,
                                          const game::LevelFile& level,
                                          double limitSeconds = 400.0);

}  // namespace dl
