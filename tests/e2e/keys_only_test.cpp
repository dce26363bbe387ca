// A new player with a keyboard only: from the first launch (consent, welcome gift, daily bonus)
// through the menus to racing level 1, every dialog the ride shows on the way (free boosts, ready,
// pause and resume, a revive after a catch zone, level complete, an interstitial closed with
// Escape), the level finished and NEXT pressed. The focus is steered the way a player would:
// towards the control they want, one press at a time, and only what the ring shows is pressed. The
// bike itself is ridden by the autopilot.
#include <cmath>
#include <memory>

#include "e2e/ride_support.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/autopilot/autopilot.h"
#include "game/gameplay/check_point_respawn.h"

namespace dl::test {
namespace {

enum class Press { Up, Down, Left, Right, Confirm, Back };

class KeysOnly : public GameRun {
 protected:
  void SetUp() override {
    useTestAds(AdViewer::Player);  // ads stay until the player closes them
  }

  void frame() { engine().step(kFrame); }
  void frames(double seconds) {
    double end = engine().time().realtimeSinceStartup() + seconds;
    while (engine().time().realtimeSinceStartup() < end)
      frame();
  }
  template <class Done>
  bool until(Done done, double seconds) {
    double end = engine().time().realtimeSinceStartup() + seconds;
    while (!done() && engine().time().realtimeSinceStartup() < end)
      frame();
    return done();
  }

  void press(Press p) {
    static constexpr Key kKeys[] = {Key::UpArrow,    Key::DownArrow, Key::LeftArrow,
                                    Key::RightArrow, Key::Return,    Key::Escape};
    engine().input().pressKey(kKeys[static_cast<int>(p)]);
    frame();
    engine().input().releaseKey(kKeys[static_cast<int>(p)]);
    frames(0.3);  // a person's pace, past the moment a new dialog ignores presses
  }

  const GameObject* ring() { return engine().system<UiSystem>().focus().shownFocus(); }

  // Steers the ring to the control at `path`, one direction press at a time, and presses it.
  void choose(const std::string& path) {
    ASSERT_TRUE(until([&] { return active(path); }, 30.0)) << path << " never showed";
    GameObject* target = engine().find(path);
    UiSystem& ui = engine().system<UiSystem>();
    for (int tries = 0; tries < 12 && ring() != target; ++tries) {
      const GameObject* at = ring();
      if (!at) {
        press(Press::Right);  // shows the ring (on the consent question: picks the right answer)
        continue;
      }
      Vec2 d = ui.rectOf(*target).center() - ui.rectOf(*const_cast<GameObject*>(at)).center();
      if (std::abs(d.x) > std::abs(d.y))
        press(d.x > 0 ? Press::Right : Press::Left);
      else
        press(d.y > 0 ? Press::Down : Press::Up);
    }
    ASSERT_EQ(ring(), target) << "the ring never reached " << path << "; it is on "
                              << (ring() ? ring()->name() : "nothing");
    frames(0.3);  // a dialog that just opened takes no press in its first moment
    press(Press::Confirm);
  }

  bool adShown() { return active("AdOverlay/FullScreen"); }
  // Waits for the shown full-screen ad to offer its close control, then closes it with Escape.
  void closeAd() {
    ASSERT_TRUE(until([&] { return active("AdOverlay/FullScreen/Close"); }, 30.0));
    press(Press::Back);
    ASSERT_TRUE(until([&] { return !adShown(); }, 2.0)) << "Escape did not close the ad";
    ++adsClosed_;
  }
  void closeAdIfShown() {
    frames(1.5);  // ads answer their loads after a moment
    if (adShown()) closeAd();
  }

  int adsClosed_ = 0;
};

TEST_F(KeysOnly, KeysOnlyFromAFirstLaunchToLevelOneFinishedAndNextPressed) {
  game::GameSetup setup;
  game::Autopilot* pilot = nullptr;
  setup.rider = [&](Engine& e, game::BikeControl& bike,
                    const std::vector<game::CenterLinePoint>& line) {
    auto& a = e.createObject("Autopilot").addComponent<game::Autopilot>();
    a.bike = bike;
    a.centerLine = line;
    pilot = &a;
  };
  auto folder = game::registerGameScenes(engine(), setup);
  engine().loadScene(game::kSplashScene);
  frame();

  // The consent question: nothing chosen until an arrow says so, then NO, THANKS.
  ASSERT_TRUE(until([&] { return active("Consent/Dialog"); }, 20.0));
  ASSERT_TRUE(until([&] { return !active("MenuCanvas/Loading"); }, 10.0));
  press(Press::Confirm);
  EXPECT_TRUE(active("Consent/Dialog")) << "a key pressed with nothing chosen answered it";
  ASSERT_NO_FATAL_FAILURE(choose("Consent/Dialog/Panel/No"));
  ASSERT_FALSE(active("Consent/Dialog"));
  EXPECT_EQ(engine().prefs().getInt(game::keys::kConsentValue.str(), -1), 0);
  ASSERT_NO_FATAL_FAILURE(closeAdIfShown());  // the app-open ad

  // The welcome gift, then the daily bonus it opens.
  ASSERT_NO_FATAL_FAILURE(choose("MenuCanvas/WelcomeBonus/Panel/Claim"));
  ASSERT_NO_FATAL_FAILURE(choose("MenuCanvas/DailyBonus/Panel/Entries/Entry0"));
  ASSERT_TRUE(until([&] { return !active("MenuCanvas/DailyBonus"); }, 10.0));

  // Main menu, tier, level, bike.
  ASSERT_NO_FATAL_FAILURE(choose("MenuCanvas/MainMenu/Play"));
  ASSERT_NO_FATAL_FAILURE(closeAdIfShown());
  ASSERT_NO_FATAL_FAILURE(choose("MenuCanvas/ModeSelection/Beginner"));
  ASSERT_NO_FATAL_FAILURE(choose("MenuCanvas/LevelsBeginner/Card0"));
  ASSERT_NO_FATAL_FAILURE(closeAdIfShown());
  ASSERT_NO_FATAL_FAILURE(choose("MenuCanvas/BikeScreen/Select"));
  ASSERT_TRUE(until([&] { return active("RideCanvas"); }, 30.0));

  // The ride's start: FREE BOOSTS declined with Escape, READY TO RIDE? answered.
  ASSERT_TRUE(until([&] { return !active("RideCover/Loading"); }, 20.0));
  ASSERT_TRUE(until([&] { return active("RideCanvas/BoostOffer"); }, 10.0));
  press(Press::Back);
  EXPECT_FALSE(active("RideCanvas/BoostOffer"));
  ASSERT_NO_FATAL_FAILURE(choose("RideCanvas/ObjectiveDialog/Panel/Ok"));
  ASSERT_TRUE(until([&] { return active("RideCanvas/Controls"); }, 20.0));
  frames(1.0);

  // Paused with Escape (Start on a pad) and resumed with the same key.
  press(Press::Back);
  ASSERT_TRUE(active("RideCanvas/PauseDialog"));
  EXPECT_EQ(ring(), engine().find("RideCanvas/PauseDialog/Panel/Resume"));
  frames(0.5);
  press(Press::Back);
  EXPECT_FALSE(active("RideCanvas/PauseDialog"));
  EXPECT_TRUE(active("RideCanvas/Controls"));
  ASSERT_NO_FATAL_FAILURE(
      closeAdIfShown());  // the pause's interstitial, if it came after the resume

  // Too slow for the jump: the catch zone offers a revive, taken with the watched video.
  ASSERT_NE(pilot, nullptr);
  const auto line = pilot->centerLine;
  const auto settings = pilot->settings;
  pilot->settings.targetSpeed = 20.0f;
  for (auto& point : pilot->centerLine)
    point = {point.position, false, 0.0f};
  ASSERT_TRUE(until([&] { return active("RideCanvas/ReviveOffer"); }, 200.0));
  ASSERT_NO_FATAL_FAILURE(choose("RideCanvas/ReviveOffer/Panel/Watch"));
  frames(7.0);  // the video, watched to its end
  ASSERT_NO_FATAL_FAILURE(closeAd());
  ASSERT_TRUE(until([&] { return !active("RideCanvas/ReviveOffer"); }, 10.0));
  EXPECT_EQ(game::GameConstant::respawnCount, 2);
  pilot->centerLine = line;
  pilot->settings = settings;

  // The finish, the interstitial over the completion screen closed with Escape, then NEXT.
  ASSERT_TRUE(until([&] { return active("RideCanvas/LevelComplete"); }, 200.0));
  frames(5.0);  // the interstitial comes once the screen has settled, when the network fills it
  ASSERT_NO_FATAL_FAILURE(closeAdIfShown());
  EXPECT_GE(adsClosed_, 2) << "the app-open ad and the revive video at least";
  ASSERT_NO_FATAL_FAILURE(choose("RideCanvas/LevelComplete/Panel/Next"));
  EXPECT_EQ(engine().prefs().getInt(game::keys::kSelectedLevel.str(), 0), 2);
  ASSERT_TRUE(until([&] { return active("RideCanvas/BoostOffer"); }, 30.0))
      << "level 2 never began";
}

}  // namespace
}  // namespace dl::test
