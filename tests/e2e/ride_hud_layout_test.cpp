// The ride's short messages never cover each other or a control, on a wide or a narrow window.
#include <functional>

#include "e2e/ride_support.h"
#include "e2e/screen_fit.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/camera/bike_camera.h"

namespace dl::test {
namespace {

bool overlap(const UiRect& a, const UiRect& b) {
  return overlaps(a, b, 0.0f);
}

class RideHudLayout : public GameRun {};

TEST_F(RideHudLayout, CheckpointNoteStunterAndControlsKeepApart) {
  startRide(0, 1, false);
  ASSERT_TRUE(runUntil([&] { return engine().find("RideCanvas") != nullptr; }, 10.0));
  for (const WindowShape& s : kWindowShapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    UiSystem& ui = engine().system<UiSystem>();
    ui.setScreenSize(s.width, s.height);
    GameObject* saved = engine().find("RideCanvas/PositionSaved", true);
    GameObject* stunt = engine().find("RideCanvas/StuntMessage", true);
    GameObject* clock = engine().find("RideCanvas/ClockPanel", true);
    ASSERT_TRUE(saved && stunt && clock);
    const UiRect note = ui.rectOf(*saved);
    EXPECT_FALSE(overlap(note, ui.rectOf(*stunt)));
    EXPECT_FALSE(overlap(note, ui.rectOf(*clock)));
    EXPECT_FALSE(overlap(ui.rectOf(*stunt), ui.rectOf(*clock)));
    // Every riding control, whatever control mode shows it.
    std::vector<std::string> covered;
    std::function<void(Transform&)> visit = [&](Transform& t) {
      GameObject& o = t.gameObject();
      bool control = o.getComponent<Button>() || o.getComponent<HoldControl>();
      if (control && overlap(note, ui.rectOf(o))) covered.push_back(o.name());
      for (Transform* child : t.children())
        visit(*child);
    };
    visit(engine().find("RideCanvas/Controls", true)->transform());
    EXPECT_EQ(covered, std::vector<std::string>{});
  }
}

// Speed and gear read in the follow view, from the helmet and from the side; the pro clock
// sits on its own panel.
TEST_F(RideHudLayout, SpeedAndGearShowInEveryViewAndTheProClockOnItsPanel) {
  startRide(2, 1, false);
  answerStartDialogs();
  ASSERT_TRUE(runUntil([&] { return engine().find("RideCanvas/SpeedoMeter") != nullptr; }, 1.0));
  game::BikeCamera* cam = engine().findObjectOfType<game::BikeCamera>();
  ASSERT_NE(cam, nullptr);
  ASSERT_GE(cam->cameraSwitchView.size(), 2u);
  UiSystem& ui = engine().system<UiSystem>();
  GameObject& speedo = *engine().find("RideCanvas/SpeedoMeter");
  std::vector<int> views;
  for (size_t i = 0; i <= cam->cameraSwitchView.size(); ++i) {
    engine().input().pressKey(Key::C);
    engine().step(kFrame);
    engine().input().releaseKey(Key::C);
    engine().step(kFrame);
    views.push_back(cam->Switch);
    SCOPED_TRACE("view " + std::to_string(cam->Switch));
    EXPECT_TRUE(speedo.activeInHierarchy());
    for (const char* part : {"Speed", "Gear"}) {
      GameObject* o =
          speedo.transform().find(part) ? &speedo.transform().find(part)->gameObject() : nullptr;
      ASSERT_NE(o, nullptr) << part;
      EXPECT_TRUE(o->activeInHierarchy()) << part;
      EXPECT_FALSE(o->getComponent<Text>()->text.empty()) << part;
      EXPECT_TRUE(inside(ui.rectOf(*o), ui.rectOf(speedo))) << part;
    }
  }
  EXPECT_EQ(views, (std::vector<int>{1, 2, 0}));

  GameObject* panel = engine().find("RideCanvas/ClockPanel");
  GameObject* clock = engine().find("RideCanvas/ClockPanel/Clock");
  ASSERT_TRUE(panel && clock);
  EXPECT_TRUE(panel->getComponent<Image>()->enabled());
  const std::string& time = clock->getComponent<Text>()->text;
  EXPECT_NE(time.find(':'), std::string::npos) << time;
  EXPECT_TRUE(inside(ui.rectOf(*clock), ui.rectOf(*panel)));
}

// Outside the pro mode there is no clock, and no empty panel where it would be.
TEST_F(RideHudLayout, NoClockPanelWithoutAClock) {
  startRide(0, 1, false);
  answerStartDialogs();
  GameObject* panel = engine().find("RideCanvas/ClockPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->getComponent<Image>()->enabled());
}

// Every dialog and panel of the ride at every window shape: texts inside their panels and clear
// of each other, controls apart.
TEST_F(RideHudLayout, EveryDialogFitsAtEveryWindowShape) {
  startRide(2, 1, false);
  ASSERT_TRUE(runUntil([&] { return engine().find("RideCanvas") != nullptr; }, 10.0));
  GameObject* canvas = engine().find("RideCanvas", true);
  UiSystem& ui = engine().system<UiSystem>();
  ScreenFit fit(ui);
  for (const WindowShape& s : kWindowShapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    ui.setScreenSize(s.width, s.height);
    for (Transform* child : canvas->transform().children())
      EXPECT_EQ(fit.misfits(child->gameObject()), std::vector<std::string>{})
          << child->gameObject().name();
  }
}

}  // namespace
}  // namespace dl::test
