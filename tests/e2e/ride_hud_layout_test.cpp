// The ride's short messages never cover each other or a control, on a wide or a narrow window.
#include <functional>

#include "e2e/ride_support.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace dl::test {
namespace {

bool overlap(const UiRect& a, const UiRect& b) {
  // Strict comparisons on both axes, so rectangles that only share an edge do not overlap: x spans
  // 0 to 10 and 10 to 20 fail on 10 < 10.
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

class RideHudLayout : public GameRun {};

TEST_F(RideHudLayout, CheckpointNoteStunterAndControlsKeepApart) {
  startRide(0, 1, false);
  ASSERT_TRUE(runUntil([&] { return engine().find("RideCanvas") != nullptr; }, 10.0));
  for (const WindowShape& s : kWindowShapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    UiSystem& ui = engine().system<UiSystem>();
    // Set before the rectOf calls below, so the rectangles are measured for this shape; one ride
    // serves every shape without a reload.
    ui.setScreenSize(s.width, s.height);
    GameObject* saved = engine().find("RideCanvas/PositionSaved", true);
    GameObject* stunt = engine().find("RideCanvas/StuntMessage", true);
    GameObject* clock = engine().find("RideCanvas/Clock", true);
    // Ends the test if one is missing, since all three pointers are dereferenced below.
    ASSERT_TRUE(saved && stunt && clock);
    const UiRect note = ui.rectOf(*saved);
    EXPECT_FALSE(overlap(note, ui.rectOf(*stunt)));
    EXPECT_FALSE(overlap(note, ui.rectOf(*clock)));
    // Every riding control, whatever control mode shows it.
    std::vector<std::string> covered;
    // A std::function rather than auto, because the lambda calls itself by name to descend through
    // the children.
    std::function<void(Transform&)> visit = [&](Transform& t) {
      GameObject& o = t.gameObject();
      bool control = o.getComponent<Button>() || o.getComponent<HoldControl>();
      if (control && overlap(note, ui.rectOf(o))) covered.push_back(o.name());
      for (Transform* child : t.children())
        visit(*child);
    };
    visit(engine().find("RideCanvas/Controls", true)->transform());
    // Comparing with an empty list makes a failure print the names of the covered controls.
    EXPECT_EQ(covered, std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace dl::test
