#pragma once
// What a game controller's sticks, triggers and buttons mean to the game:
//   left stick x, d-pad left/right    "Horizontal" (steer)
//   left stick y (up), d-pad up/down,
//   right trigger minus left trigger  "Vertical"   (throttle forward, brake / reverse back)
//   A                                 "Jump"       (hand brake)
//   X                                 left Shift   (boost)
//   Y                                 C            (camera view)
//   B, Start                          Escape       (back, pause)
//   right / left shoulder             page up / page down (gear up / down)
//   Back                              G            (set the bike upright)
//   right stick press                 E            (police lights)
//   right stick x, y (up)             "LookHorizontal", "LookVertical" (turning a replay's camera)
// Values are written only when they change, so on-screen controls that write the same axes
// keep theirs while the controller rests.
#include <array>

#include "engine/core/input.h"

namespace dl {

struct GamepadState {
  bool connected = false;
  float leftX = 0, leftY = 0;               // -1..1; y is positive downward, as sticks report
  float rightX = 0, rightY = 0;             // the same
  float leftTrigger = 0, rightTrigger = 0;  // 0..1
  enum Button {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    ButtonCount
  };
  std::array<bool, ButtonCount> buttons{};
};

class GamepadMapping {
 public:
  static constexpr float kDeadZone = 0.2f;

  void apply(const GamepadState& state, Input& input);

  // A stick value with the dead zone taken out and the rest rescaled to reach 1 again.
  static float deadZone(float value);

 private:
  float horizontal_ = 0, vertical_ = 0;
  float lookHorizontal_ = 0, lookVertical_ = 0;
  bool jump_ = false;
  std::array<bool, GamepadState::ButtonCount> held_{};
};

}  // namespace dl
