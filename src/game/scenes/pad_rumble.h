#pragma once
// A game controller's rumble for what the rider feels: a crash, and a landing hard enough to
// jar (a drop of more than kHardLanding after a real flight), stronger the harder it is. It
// only watches the bike; the ride is the same with or without a controller.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class BikeControl;

class PadRumble : public dl::Component {
 public:
  static constexpr float kHardLanding = 6.0f;  // m/s downward at touchdown
  static constexpr float kMinFlight = 0.25f;   // s in the air before a landing counts
  dl::Ref<BikeControl> bike;

 protected:
  void frameStep() override;

 private:
  bool crashed_ = false;
  float airborne_ = 0;  // s since the wheels left the ground
  float fall_ = 0;      // m/s, fastest downward speed of this flight
};

}  // namespace game
