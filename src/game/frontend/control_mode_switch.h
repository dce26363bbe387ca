#pragma once
// Follows the input the rider actually uses: pressing an on-screen pad puts the bike in touch
// mode, using the keyboard's or a game controller's riding input puts it back in simple mode.
// A mode change also hands over the hand brake and the boost, so neither stays on from the
// input that was left.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"
#include "game/bike/control_mode.h"

namespace game {

class BikeCamera;
class BikeControl;

class ControlModeSwitch : public dl::Component {
 public:
  dl::Ref<BikeCamera> camera;             // its target is the bike being ridden
  dl::Ref<dl::HoldControl> handBrakePad;  // what the pads hold when touch takes over
  dl::Ref<dl::HoldControl> boostPad;

  // An on-screen pad went down: the pads are in charge from now on.
  void padPressed();

 protected:
  void frameStep() override;

 private:
  BikeControl* bike() const;
  bool keysInUse() const;
  bool keysWereInUse_ = false;
};

}  // namespace game
