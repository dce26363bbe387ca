// The on-screen riding pads under a real pointer (through the UI's pointer routing), and the
// control mode following the input actually used.
#include "e2e/ride_support.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace dl::test {
namespace {

struct PointerRide : GameRun {
  void startRiding() {
    engine().prefs().setInt("ConsentAccepted", 1);  // no first-run question over the pads
    startRide(0, 1, false);
    answerStartDialogs();
    if (HasFatalFailure()) return;
    // Whatever the run shows first (an app-open ad) is gone when the pointer reaches the pad.
    // A test ad shown as the run starts is closed, as a player would, before the pads are used.
    const char* gas = "RideCanvas/Controls/Pedals/Throttle";
    ASSERT_TRUE(runUntil(
        [&] {
          if (active("AdOverlay/FullScreen/Close"))
            if (auto* close = engine().find("AdOverlay/FullScreen/Close")->getComponent<Button>())
              if (close->interactable) close->click();
          return engine().system<UiSystem>().hitTest(centreOf(gas)) == engine().find(gas);
        },
        30.0));
  }
  Vec2 centreOf(const std::string& path) {
    UiRect r = engine().system<UiSystem>().rectOf(*engine().find(path, true));
    return r.center();
  }
};

TEST_F(PointerRide, HoldingGasWithTheMouseRidesAndAKeyTakesOver) {
  startRiding();
  float z0 = bike()->transform().position().z;
  engine().input().setPointer(centreOf("RideCanvas/Controls/Pedals/Throttle"), true);
  runUntil([] { return false; }, 4.0);
  EXPECT_EQ(bike()->controlMode, game::ControlMode::touch);
  EXPECT_GT(bike()->transform().position().z - z0, 10.0f) << "GAS held by the pointer";
  engine().input().setPointer(centreOf("RideCanvas/Controls/Pedals/Throttle"), false);

  engine().input().pressKey(Key::UpArrow);
  runUntil([] { return false; }, 0.5);
  EXPECT_EQ(bike()->controlMode, game::ControlMode::simple) << "the key is what is used now";
  engine().input().releaseKey(Key::UpArrow);
}

}  // namespace
}  // namespace dl::test
