#pragma once
// A garage bike's tuning laid over the standard bike's: its engine, boost and tyre grip scaled,
// its gears spread so that the air holds it at its top speed, and the limiter set where the boost
// must stop. The ride's set-up builds the chosen bike with this.
#include "game/garage/garage.h"
#include "game/scenes/bike_builder.h"

namespace game {

// How far past its top speed the boost may carry a bike.
inline constexpr float kBoostOverTop = 1.12f;

BikeTuning bikeTuningFor(const BikeSpec& bike, BikeTuning base = arcadeBikeTuning());

}  // namespace game
