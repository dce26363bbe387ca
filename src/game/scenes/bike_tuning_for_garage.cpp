#include "game/scenes/bike_tuning_for_garage.h"

namespace game {

BikeTuning bikeTuningFor(const BikeSpec& bike, BikeTuning base) {
  BikeSetting& s = base.setting;
  s.bikePower *= bike.tuning.power;
  s.shiftPower *= bike.tuning.boost;
  s.boostPush *= bike.tuning.boost;
  s.stiffness *= bike.tuning.grip;
  const int forward = static_cast<int>(s.gears.size()) - 1;
  s.gears = gearsFor(bike.tuning.topSpeed, base.wheel.Radius, s.shiftUpRPM, s.gears[0], forward);
  // The boost may carry the bike past its top speed, up to the limiter.
  s.LimitForwardSpeed = bike.tuning.topSpeed * kBoostOverTop;
  return base;
}

}  // namespace game
