#pragma once
// The look of the bike's `SpeedEffect`: thin streaks of light along the direction of travel,
// on a cylinder round the view and clear of the bike and the road, tapering at both ends. They
// converge on the vanishing point like the lines of a fast camera pan; the bike flickers the
// effect on and off above its speed-line threshold, which makes them strobe past.
#include "engine/core/game_object.h"

namespace dl {
class Engine;
}

namespace game {

// Adds the streaks under `speedEffect` (a node on the bike, z forward): one unlit, transparent
// mesh, one draw while shown.
void addSpeedLines(dl::Engine& engine, dl::GameObject& speedEffect);

}  // namespace game
