// What the ride does with the window and the input in use: the window losing the keyboard pauses
// the ride on the next frame; riding with keys hides the cursor and the on-screen pads, a mouse
// press shows the pads again, and a dialog shows the cursor.
#include "e2e/ride_support.h"
#include "engine/ui/widgets.h"

namespace dl::test {
namespace {

using RideWindowState = GameRun;

float padAlpha(Engine& e) {
  GameObject* gas = e.find("RideCanvas/Controls/Pedals/Throttle");
  return gas ? gas->getComponent<Image>()->color.a : -1.0f;
}

TEST_F(RideWindowState, FocusLossPausesAndTheCursorAndPadsFollowTheInputInUse) {
  startRide(0, 1, false);
  answerStartDialogs();
  EXPECT_GT(padAlpha(engine()), 0.0f) << "nothing pressed yet: the pads show";

  engine().input().pressKey(Key::UpArrow);  // riding with keys
  runUntil([] { return false; }, 0.5);
  EXPECT_TRUE(engine().device().cursorHidden());
  EXPECT_EQ(padAlpha(engine()), 0.0f);

  engine().input().setPointer({1800, 900}, true);  // a press on the pads' corner
  engine().step(kFrame);
  engine().input().setPointer({1800, 900}, false);
  engine().step(kFrame);
  EXPECT_GT(padAlpha(engine()), 0.0f);
  EXPECT_FALSE(engine().device().cursorHidden());
  engine().input().releaseKey(Key::UpArrow);

  engine().device().setAppFocused(false);  // another window took the keyboard
  engine().step(kFrame);
  EXPECT_TRUE(active("RideCanvas/PauseDialog"));
  EXPECT_FALSE(engine().device().cursorHidden()) << "a dialog shows the cursor";
}

}  // namespace
}  // namespace dl::test
