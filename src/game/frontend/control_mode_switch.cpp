#include "game/frontend/control_mode_switch.h"

#include "engine/core/input.h"
#include "game/bike/bike_control.h"
#include "game/camera/bike_camera.h"

namespace game {

BikeControl* ControlModeSwitch::bike() const {
  BikeCamera* cam = camera.get();
  dl::GameObject* target = cam ? cam->target.get() : nullptr;
  return target ? target->getComponent<BikeControl>() : nullptr;
}

void ControlModeSwitch::padPressed() {
  BikeControl* b = bike();
  if (!b || b->controlMode == ControlMode::touch) return;
  b->controlMode = ControlMode::touch;
  // The keyboard's hand brake and boost were written by the simple mode's step; from now on
  // only the pads write them.
  b->brake = handBrakePad && handBrakePad->held();
  b->shift = boostPad && boostPad->held();
}

bool ControlModeSwitch::keysInUse() const {
  const dl::Input& in = input();
  // Raw axes include a game controller's sticks and triggers; "Jump" is its A button too.
  return in.axisRaw("Horizontal") != 0.0f || in.axisRaw("Vertical") != 0.0f || in.button("Jump") ||
         in.key(dl::Key::LeftShift) || in.key(dl::Key::RightShift);
}

void ControlModeSwitch::frameStep() {
  // Keys or sticks that start being used take over; ones merely still held do not, so a
  // finger on a pad is not overruled by a key left down.
  bool inUse = keysInUse();
  if (inUse && !keysWereInUse_)
    if (BikeControl* b = bike()) b->controlMode = ControlMode::simple;
  keysWereInUse_ = inUse;
}

}  // namespace game
