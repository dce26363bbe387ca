#include "game/scenes/bike_tuning_for_garage.h"

namespace game {

BikeTuning bikeTuningFor(const BikeSpec& bike, BikeTuning base) {
  BikeSetting& s = base.setting;
  s.bikePower *= bike.tuning.power;
  // The boost's engine gives the same share over the bike's own engine on every bike (scaled by
  // the boost alone, a strong engine pulled less while boosting than without), and its push
  // grows with the bike's boost.
  s.shiftPower *= bike.tuning.power;
  s.boostPush *= bike.tuning.boost;
  s.stiffness *= bike.tuning.grip;
  const int forward = static_cast<int>(s.gears.size()) - 1;
  s.gears = gearsFor(bike.tuning.topSpeed, base.wheel.Radius, s.shiftUpRPM, s.gears[0], forward);
  // The boost may carry the bike past its top speed, up to the limiter: past the speed it really
  // reaches where the garage has measured it (the air holds most bikes a little under the speed
  // their gears are spread for).
  const float top = bike.figures.topSpeed > 0.0f ? bike.figures.topSpeed : bike.tuning.topSpeed;
  s.LimitForwardSpeed = top * kBoostOverTop;
  return base;
}

}  // namespace game
