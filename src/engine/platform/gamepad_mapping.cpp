/*
 * Turns one controller snapshot into game input: sticks, d-pad and triggers are merged into axis
 * values, A becomes a button override, and the other mapped buttons become key presses. The last
 * values sent are kept between calls, so each call writes only differences.
 */
#include "engine/platform/gamepad_mapping.h"

#include <algorithm>
#include <cmath>

namespace dl {
namespace {

// The key each button stands for; None for buttons handled otherwise.
Key keyFor(int button) {
  switch (button) {
    case GamepadState::X:
      return Key::LeftShift;
    case GamepadState::Y:
      return Key::C;
    case GamepadState::B:
    case GamepadState::Start:
      return Key::Escape;
    case GamepadState::RightShoulder:
      return Key::PageUp;
    case GamepadState::LeftShoulder:
      return Key::PageDown;
    case GamepadState::Back:
      return Key::G;
    case GamepadState::RightStick:
      return Key::E;
    // A and the d-pad land here because apply() reads them directly.
    default:
      return Key::None;
  }
}

}  // namespace

float GamepadMapping::deadZone(float value) {
  float magnitude = std::abs(value);
  // Rescaling from the edge of the zone avoids a jump there: 0.2 gives 0, 0.6 gives (0.6 - 0.2) /
  // 0.8 = 0.5. The cap catches raw readings slightly beyond 1.
  if (magnitude <= kDeadZone) return 0.0f;
  return std::copysign(std::min((magnitude - kDeadZone) / (1.0f - kDeadZone), 1.0f), value);
}

void GamepadMapping::apply(const GamepadState& in, Input& input) {
  GamepadState s = in;
  if (!s.connected) s = GamepadState{};  // a controller pulled out lets go of everything
  const auto& b = s.buttons;
  float horizontal = deadZone(s.leftX) + (b[GamepadState::DpadRight] ? 1.0f : 0.0f) -
                     (b[GamepadState::DpadLeft] ? 1.0f : 0.0f);
  float vertical = -deadZone(s.leftY) + s.rightTrigger - s.leftTrigger +
                   (b[GamepadState::DpadUp] ? 1.0f : 0.0f) -
                   (b[GamepadState::DpadDown] ? 1.0f : 0.0f);
  // Sources add up, so full stick plus d-pad right would reach 2 without the clamp.
  horizontal = std::clamp(horizontal, -1.0f, 1.0f);
  vertical = std::clamp(vertical, -1.0f, 1.0f);
  if (horizontal != horizontal_) input.setAxisOverride("Horizontal", horizontal);
  if (vertical != vertical_) input.setAxisOverride("Vertical", vertical);
  horizontal_ = horizontal;
  vertical_ = vertical;
  const float lookHorizontal = deadZone(s.rightX), lookVertical = -deadZone(s.rightY);
  if (lookHorizontal != lookHorizontal_) input.setAxisOverride("LookHorizontal", lookHorizontal);
  if (lookVertical != lookVertical_) input.setAxisOverride("LookVertical", lookVertical);
  lookHorizontal_ = lookHorizontal;
  lookVertical_ = lookVertical;

  bool jump = b[GamepadState::A];
  if (jump != jump_) input.setButtonOverride("Jump", jump);
  jump_ = jump;

  for (int i = 0; i < GamepadState::ButtonCount; ++i) {
    Key key = keyFor(i);
    // Acting only on a change leaves a key held on the keyboard alone while the pad rests.
    if (key == Key::None || b[i] == held_[i]) continue;
    // B and Start share Escape: let go only when neither is held.
    bool otherEscape =
        key == Key::Escape && b[i == GamepadState::B ? GamepadState::Start : GamepadState::B];
    if (b[i])
      input.pressKey(key);
    else if (!otherEscape)
      input.releaseKey(key);
    // Recorded even when the release was withheld, so the later release of the other Escape button
    // is the one that lets go.
    held_[i] = b[i];
  }
}

}  // namespace dl
