#pragma once
// The skid-mark emitter on a physics wheel's object: while the wheel slips sideways beyond
// `startSlipValue` it lays one mark section per physics step, linked into a strip. The bike's
// physics step switches it on while its wheel is on the ground and off in the air.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/wheel_collider.h"

namespace game {

class Skidmarks;

class WheelSkidmarks : public dl::Component {
 public:
  dl::Ref<dl::GameObject> skidCaller;  // the bike: the root of the emitter's object, at start
  float startSlipValue = 0.4f;         // sideways slip above which marks are laid
  float intensityPerSlip =
      0.5f;  // a mark's opacity per unit of slip past startSlipValue (capped at 1)
  dl::Ref<Skidmarks> skidmarks;          // state: the scene's builder, found at start
  int32_t lastSkidmark = -1;             // state: the strip's last section, -1 when not skidding
  dl::Ref<dl::WheelCollider> wheel_col;  // state: the wheel on this object, found at start

 protected:
  void start() override;
  void fixedStep() override;
  void onDisable() override;
};

}  // namespace game
