#pragma once
// A game controller made in software (SDL's virtual joysticks): it arrives and leaves the way a
// plugged-in pad does, SDL maps it as a standard controller, its buttons, stick and triggers are
// set from code, and the rumbles asked of it are kept. End-to-end runs drive the game with it by
// pad only, the way a player holding one would.
//
//   dl::VirtualGamepad pad;                 // plugged in
//   dl::Gamepads pads(dl::Gamepads::EventSource::Own);
//   pad.setButton(dl::GamepadState::A, true);
//   pads.update(inputOf(engine));            // the game sees A held
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/gamepad_mapping.h"

namespace dl {

class VirtualGamepad {
 public:
  enum class Axis { LeftX, LeftY, LeftTrigger, RightTrigger, RightX, RightY };
  struct Rumble {
    uint16_t low, high;  // the heavy and the light motor, 0..65535
  };

  VirtualGamepad();   // plugged in; attached() says whether SDL took it
  ~VirtualGamepad();  // pulled out
  VirtualGamepad(const VirtualGamepad&) = delete;

  bool attached() const;
  // Seen by the game at its controllers' next update.
  void setButton(GamepadState::Button button, bool held);
  // The sticks -1..1 (y positive downward, as sticks report), the triggers 0..1.
  void setAxis(Axis axis, float value);
  // Every rumble asked of the pad since it was plugged in, in order (stopping ones included).
  const std::vector<Rumble>& rumbles() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
