/*
 * Feeds hand-made pad states to a GamepadMapping and checks the axes, keys and named buttons that
 * come out of the engine's input, with no device involved. Each state is applied and followed by
 * one engine step, and the checks read the input after that step. One mapping lives through a
 * whole test, so successive states act as presses, holds and releases.
 */
#include "engine/platform/gamepad_mapping.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace dl {
namespace {

using test::EngineFixture;
using test::kFrame;

class GamepadMappingTest : public EngineFixture {
 protected:
  void apply(const GamepadState& s) {
    mapping.apply(s, input());
    step(kFrame);
  }
  // Starts connected with nothing pressed, so a test sets only the controls it is about, and
  // applying it bare lets go of everything.
  static GamepadState pad() {
    GamepadState s;
    s.connected = true;
    return s;
  }
  GamepadMapping mapping;
};

TEST_F(GamepadMappingTest, SticksAndTriggersDriveTheAxes) {
  struct Row {
    float leftX, leftY, lt, rt;
    float horizontal, vertical;
  };
  // The third row fits a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5. In the last row stick
  // and trigger each ask for 1, and the sum of 2 is held to 1.
  const Row rows[] = {
      {0.1f, -0.15f, 0, 0, 0, 0},  // inside the dead zone
      {1, 0, 0, 0, 1, 0},          // full right
      {-0.6f, 0, 0, 0, -0.5f, 0},  // rescaled past the dead zone
      {0, -1, 0, 0, 0, 1},         // stick up is forward
      {0, 0, 0, 0.75f, 0, 0.75f},  // right trigger: throttle
      {0, 0, 1, 0, 0, -1},         // left trigger: brake / reverse
      {0, -1, 0, 1, 0, 1},         // clamped
  };
  for (const Row& r : rows) {
    GamepadState s = pad();
    s.leftX = r.leftX, s.leftY = r.leftY, s.leftTrigger = r.lt, s.rightTrigger = r.rt;
    apply(s);
    EXPECT_NEAR(input().axisRaw("Horizontal"), r.horizontal, 1e-5f) << r.leftX;
    EXPECT_NEAR(input().axisRaw("Vertical"), r.vertical, 1e-5f) << r.leftY << " " << r.rt;
  }
  GamepadState dpad = pad();
  dpad.buttons[GamepadState::DpadLeft] = dpad.buttons[GamepadState::DpadUp] = true;
  apply(dpad);
  EXPECT_NEAR(input().axisRaw("Horizontal"), -1, 1e-5f);
  EXPECT_NEAR(input().axisRaw("Vertical"), 1, 1e-5f);
}

TEST_F(GamepadMappingTest, ButtonsPressTheGamesKeys) {
  struct Row {
    GamepadState::Button button;
    Key key;
  };
  const Row rows[] = {{GamepadState::A, Key::Space},
                      {GamepadState::X, Key::LeftShift},
                      {GamepadState::Y, Key::C},
                      {GamepadState::B, Key::Escape},
                      {GamepadState::Start, Key::Escape},
                      {GamepadState::Back, Key::G},
                      {GamepadState::RightShoulder, Key::PageUp},
                      {GamepadState::LeftShoulder, Key::PageDown},
                      {GamepadState::RightStick, Key::E}};
  for (const Row& r : rows) {
    GamepadState s = pad();
    s.buttons[r.button] = true;
    apply(s);
    EXPECT_TRUE(input().keyDown(r.key)) << keyName(r.key);
    apply(s);
    EXPECT_TRUE(input().key(r.key));
    EXPECT_FALSE(input().keyDown(r.key));  // held, not pressed again
    // Letting go before the next row matters: B and Start share Escape, so a key still held from B
    // would give Start no fresh keyDown.
    apply(pad());
    EXPECT_TRUE(input().keyUp(r.key)) << keyName(r.key);
  }
  GamepadState a = pad();
  a.buttons[GamepadState::A] = true;
  apply(a);
  EXPECT_TRUE(input().button("Jump"));
}

TEST_F(GamepadMappingTest, RestingPadLeavesOnScreenControlsAloneAndUnplugLetsGo) {
  GamepadState s = pad();
  s.leftX = 1;
  s.buttons[GamepadState::X] = true;
  apply(s);
  apply(pad());                                  // back to rest: writes 0 once
  input().setAxisOverride("Horizontal", -0.4f);  // an on-screen steering button
  // Two resting frames in a row: a mapping that wrote its 0 every frame would wipe out the -0.4
  // set from elsewhere.
  apply(pad());
  apply(pad());
  EXPECT_NEAR(input().axisRaw("Horizontal"), -0.4f, 1e-6f);

  s = pad();
  s.leftY = -1;
  s.buttons[GamepadState::A] = true;
  s.buttons[GamepadState::Y] = true;
  apply(s);
  ASSERT_TRUE(input().key(Key::C));
  GamepadState gone;  // unplugged
  apply(gone);
  EXPECT_FALSE(input().key(Key::C));
  EXPECT_FALSE(input().button("Jump"));
  EXPECT_NEAR(input().axisRaw("Vertical"), 0, 1e-6f);
}

TEST_F(GamepadMappingTest, EscapeStaysHeldWhileEitherOfItsButtonsIs) {
  GamepadState s = pad();
  s.buttons[GamepadState::B] = s.buttons[GamepadState::Start] = true;
  apply(s);
  // Start is still down, so releasing B alone must not release the key they share.
  s.buttons[GamepadState::B] = false;
  apply(s);
  EXPECT_TRUE(input().key(Key::Escape));
  apply(pad());
  EXPECT_FALSE(input().key(Key::Escape));
}

}  // namespace
}  // namespace dl
