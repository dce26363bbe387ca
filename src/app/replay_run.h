#pragma once
// --replay FILE: a recorded ride played back, judged by the state it ends in.
#include <optional>
#include <string>

#include "game/level/level_folder.h"

namespace dl {

class Engine;

// Reads the recording and starts its playback; the exit status to stop with when it cannot be
// played (said why, in one line: a damaged file, another build, a level or bike not here).
std::optional<int> startReplay(Engine& engine, const std::string& file,
                               const game::LevelFolder& folder);
// Whether the playback is still running.
bool replayRunning(Engine& engine);
// Prints how the playback ended; the exit status: 0 the recorded state was reached.
int replayOutcome(Engine& engine);

}  // namespace dl
