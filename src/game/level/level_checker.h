#pragma once
// The rules a structurally sound level must keep: a start point on the ground, known tags,
// surfaces, looks and scenery, gravity zones with their cameras, breakable pieces with bodies,
// a way to finish, a clock only on the pro level, a centre line for the autopilot.
#include "game/level/level_file.h"
#include "game/level/level_issue.h"

namespace game {

LevelIssues checkLevel(const LevelFile& level);

}  // namespace game
