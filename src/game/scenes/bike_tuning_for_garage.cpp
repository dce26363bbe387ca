#include "game/scenes/bike_tuning_for_garage.h"

namespace game {

BikeTuning bikeTuningFor(const BikeSpec& bike, BikeTuning base) {
  BikeSetting& s = base.setting;
  s.bikePower *= bike.tuning.power;
  s.shiftPower *= bike.tuning.boost;
  s.stiffness *= bike.tuning.grip;
  s.LimitForwardSpeed = bike.tuning.topSpeed;
  return base;
}

}  // namespace game
