// Controllers without a window: a software pad plugged in reaches a headless engine's input
// through Gamepads pumping SDL itself, arrives after the start as well as before it, lets go of
// everything when pulled out, and the device's rumble reaches it.
#include "engine/platform/gamepads.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/platform/desktop_device.h"
#include "engine/platform/virtual_gamepad.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

using test::EngineFixture;
using test::kFrame;

class GamepadsTest : public EngineFixture {
 protected:
  void frame() {
    pads->update(engine.input());
    engine.step(kFrame);
  }
  std::shared_ptr<Gamepads> pads = std::make_shared<Gamepads>(Gamepads::EventSource::Own);
};

TEST_F(GamepadsTest, APadPluggedInAfterTheStartDrivesTheInputAndLetsGoWhenPulledOut) {
  frame();
  EXPECT_EQ(pads->count(), 0);
  std::optional<VirtualGamepad> pad(std::in_place);
  ASSERT_TRUE(pad->attached());
  frame();
  ASSERT_EQ(pads->count(), 1) << "its arrival was never taken from SDL's queue";

  pad->setButton(GamepadState::A, true);
  pad->setButton(GamepadState::DpadLeft, true);
  pad->setAxis(VirtualGamepad::Axis::RightTrigger, 1.0f);
  pad->setAxis(VirtualGamepad::Axis::LeftTrigger, 0.25f);
  frame();
  EXPECT_TRUE(engine.input().buttonDown("Jump"));
  EXPECT_FLOAT_EQ(engine.input().axisRaw("Horizontal"), -1.0f);
  EXPECT_NEAR(engine.input().axisRaw("Vertical"), 0.75f, 1e-3f);

  pad->setButton(GamepadState::A, false);
  pad->setButton(GamepadState::B, true);
  frame();
  EXPECT_FALSE(engine.input().button("Jump"));
  EXPECT_TRUE(engine.input().keyDown(Key::Escape)) << "B is the back key";

  pad.reset();
  frame();
  EXPECT_EQ(pads->count(), 0);
  EXPECT_FALSE(engine.input().key(Key::Escape));
  EXPECT_FLOAT_EQ(engine.input().axisRaw("Vertical"), 0.0f);
}

TEST_F(GamepadsTest, APadPluggedInBeforeTheStartIsOpenedOnceAndTheDevicesRumbleReachesIt) {
  VirtualGamepad pad;
  ASSERT_TRUE(pad.attached());
  auto early = std::make_shared<Gamepads>(Gamepads::EventSource::Own);
  pads = early;
  frame();  // its arrival event comes too: still one controller
  EXPECT_EQ(pads->count(), 1);

  DesktopDevice device(pads);
  device.rumble(1.0f, 0.45f);
  device.rumble(0.35f, 0.2f);
  device.vibrate();
  ASSERT_EQ(pad.rumbles().size(), 3u);
  EXPECT_EQ(pad.rumbles()[0].low, 0xFFFF);
  EXPECT_EQ(pad.rumbles()[0].high, 0xFFFF / 2);
  EXPECT_LT(pad.rumbles()[1].low, pad.rumbles()[0].low / 2) << "a soft rumble is softer";
  EXPECT_TRUE(pads->rumble(100));
}

}  // namespace
}  // namespace dl
