#pragma once
// The autopilot as a ride's rider: it rides the bike along the level's centre line and answers
// the ride's dialogs.
#include "game/scenes/ride_scene.h"

namespace game {

// acceptVideos: the dialog answerer asks for the offers' videos instead of skipping them.
RideRider autopilotRider(bool acceptVideos = false);

}  // namespace game
