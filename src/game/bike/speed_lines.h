#pragma once
// The look of the bike's `SpeedEffect`: thin streaks of light along the direction of travel,
// on a cylinder round the view and clear of the bike and the road, tapering at both ends. They
// converge on the vanishing point like the lines of a fast camera pan; the bike fades them in
// above its speed-line threshold and out again below it.
#include "engine/core/game_object.h"

namespace dl {
class Engine;
}

namespace game {

// Adds the streaks under `speedEffect` (a node on the bike, z forward): one unlit, transparent
// mesh, one draw while shown.
void addSpeedLines(dl::Engine& engine, dl::GameObject& speedEffect);
// How strongly the streaks under `speedEffect` show, 0 (clear) to 1 (full).
void setSpeedLinesShown(dl::GameObject& speedEffect, float share);

}  // namespace game
