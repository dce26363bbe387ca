#pragma once
// Making a ride's generated assets ahead of the ride: its sounds, the track looks' textures and
// the HUD's pictures are all made from code on first use, which made the first ride of a run
// (and every start with --ride) wait for them. Each job makes one asset unless it is made; the
// ride scene asks for the same assets as before and finds them made, or waits only for the one
// a thread is making. The assets are the same whoever makes them: the generators draw on no
// shared random state.
#include <vector>

#include "engine/core/job_threads.h"

namespace game {

// One job per asset, the menu's first sounds first, then the longest, so the threads end
// together.
std::vector<dl::JobThreads::Job> rideAssetJobs();
// Threads to make them on: the cores this process may use but one (the game's), 1 to 6.
int rideAssetThreads();

}  // namespace game
