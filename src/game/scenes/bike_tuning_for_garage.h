#pragma once
// A garage bike's tuning laid over the standard bike's: its engine and boost torque scaled, its
// forward speed limit set. The ride's set-up builds the chosen bike with this.
#include "game/garage/garage.h"
#include "game/scenes/bike_builder.h"

namespace game {

BikeTuning bikeTuningFor(const BikeSpec& bike, BikeTuning base = arcadeBikeTuning());

}  // namespace game
