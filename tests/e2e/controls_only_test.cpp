// A new player with a keyboard only, and one with a game controller only (a software pad SDL
// sees as a plugged-in one): from the first launch (consent, welcome gift, daily bonus) through
// the menus to a ride, and every dialog the ride shows on the way. Racing level 1: free boosts,
// ready, pause and resume, a revive after a catch zone, level complete, an interstitial closed
// with Escape or B, the level finished and NEXT pressed. The pro level: its clock runs out, the
// extra time is taken by video, runs out again and is declined. The focus is steered the way a
// player would: towards the control they want, one press at a time, and only what the ring shows
// is pressed.
#include <cmath>
#include <memory>

#include "e2e/ride_support.h"
#include "engine/platform/desktop_device.h"
#include "engine/platform/gamepads.h"
#include "engine/platform/virtual_gamepad.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/autopilot/autopilot.h"
#include "game/gameplay/check_point_respawn.h"

namespace dl::test {
namespace {

enum class Hands { Keys, Pad };
enum class Press { Up, Down, Left, Right, Confirm, Back, Pause };

class OnlyControls : public GameRun, public ::testing::WithParamInterface<Hands> {
 protected:
  void SetUp() override {
    useTestAds(AdViewer::Player);  // ads stay until the player closes them
    if (GetParam() == Hands::Pad) {
      pad_ = std::make_unique<VirtualGamepad>();
      ASSERT_TRUE(pad_->attached());
      pads_ = std::make_shared<Gamepads>(Gamepads::EventSource::Own);
      // The desktop's device, so a rumble goes to the pad; it opens no links.
      auto device = std::make_unique<DesktopDevice>(pads_);
      device->setOpenerCommand({});
      engine().setDevice(std::move(device));
    }
  }
  void TearDown() override {
    GameRun::TearDown();
    pads_.reset();
    pad_.reset();
  }

  void frame() {
    if (pads_) pads_->update(engine().input());
    engine().step(kFrame);
  }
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

  void hold(Press p, bool held) {
    if (pad_) {
      static constexpr GamepadState::Button kButtons[] = {
          GamepadState::DpadUp,    GamepadState::DpadDown, GamepadState::DpadLeft,
          GamepadState::DpadRight, GamepadState::A,        GamepadState::B,
          GamepadState::Start};
      pad_->setButton(kButtons[static_cast<int>(p)], held);
      return;
    }
    static constexpr Key kKeys[] = {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow,
                                    Key::Return,  Key::Escape,    Key::Escape};
    Key k = kKeys[static_cast<int>(p)];
    held ? engine().input().pressKey(k) : engine().input().releaseKey(k);
  }
  void press(Press p) {
    hold(p, true);
    frame();
    hold(p, false);
    frames(0.3);  // a person's pace, past the moment a new dialog ignores presses
  }
  // The hand brake: Space, or A on the pad.
  void brake(bool held) {
    if (pad_)
      pad_->setButton(GamepadState::A, held);
    else
      held ? engine().input().pressKey(Key::Space) : engine().input().releaseKey(Key::Space);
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
  // Waits for the shown full-screen ad to offer its close control, then closes it with Escape
  // or B.
  void closeAd() {
    ASSERT_TRUE(until([&] { return active("AdOverlay/FullScreen/Close"); }, 30.0));
    press(Press::Back);
    ASSERT_TRUE(until([&] { return !adShown(); }, 2.0)) << "back did not close the ad";
    ++adsClosed_;
  }
  void closeAdIfShown() {
    frames(1.5);  // ads answer their loads after a moment
    if (adShown()) closeAd();
  }

  // The first launch: the consent question (nothing chosen until an arrow says so, then NO,
  // THANKS), the app-open ad, the welcome gift and the daily bonus it opens; then PLAY.
  void firstLaunchToPlay(game::RideRider rider) {
    game::GameSetup setup;
    setup.rider = std::move(rider);
    levels_ = game::registerGameScenes(engine(), setup);
    engine().loadScene(game::kSplashScene);
    frame();
    ASSERT_TRUE(until([&] { return active("Consent/Dialog"); }, 20.0));
    ASSERT_TRUE(until([&] { return !active("MenuCanvas/Loading"); }, 10.0));
    press(Press::Confirm);
    EXPECT_TRUE(active("Consent/Dialog")) << "a press with nothing chosen answered it";
    ASSERT_NO_FATAL_FAILURE(choose("Consent/Dialog/Panel/No"));
    ASSERT_FALSE(active("Consent/Dialog"));
    EXPECT_EQ(engine().prefs().getInt(game::keys::kConsentValue.str(), -1), 0);
    ASSERT_NO_FATAL_FAILURE(closeAdIfShown());  // the app-open ad
    ASSERT_NO_FATAL_FAILURE(choose("MenuCanvas/WelcomeBonus/Panel/Claim"));
    ASSERT_NO_FATAL_FAILURE(choose("MenuCanvas/DailyBonus/Panel/Entries/Entry0"));
    ASSERT_TRUE(until([&] { return !active("MenuCanvas/DailyBonus"); }, 10.0));
    ASSERT_NO_FATAL_FAILURE(choose("MenuCanvas/MainMenu/Play"));
    ASSERT_NO_FATAL_FAILURE(closeAdIfShown());
  }
  // A tier, its first level and the bike; then FREE BOOSTS declined with back and READY TO
  // RIDE? answered, until the riding controls show.
  void intoTheRide(const std::string& tier, const std::string& levels) {
    ASSERT_NO_FATAL_FAILURE(choose("MenuCanvas/ModeSelection/" + tier));
    ASSERT_NO_FATAL_FAILURE(choose("MenuCanvas/" + levels + "/Card0"));
    ASSERT_NO_FATAL_FAILURE(closeAdIfShown());
    ASSERT_NO_FATAL_FAILURE(choose("MenuCanvas/BikeScreen/Select"));
    ASSERT_TRUE(until([&] { return active("RideCanvas"); }, 30.0));
    ASSERT_TRUE(until([&] { return !active("RideCover/Loading"); }, 20.0));
    ASSERT_TRUE(until([&] { return active("RideCanvas/BoostOffer"); }, 10.0));
    press(Press::Back);
    EXPECT_FALSE(active("RideCanvas/BoostOffer"));
    ASSERT_NO_FATAL_FAILURE(choose("RideCanvas/ObjectiveDialog/Panel/Ok"));
    ASSERT_TRUE(until([&] { return active("RideCanvas/Controls"); }, 20.0));
  }

  std::unique_ptr<VirtualGamepad> pad_;
  std::shared_ptr<Gamepads> pads_;
  std::shared_ptr<const game::LevelFolder> levels_;
  int adsClosed_ = 0;
};

INSTANTIATE_TEST_SUITE_P(ByHand, OnlyControls, ::testing::Values(Hands::Keys, Hands::Pad),
                         [](const auto& info) {
                           return info.param == Hands::Keys ? "Keys" : "Pad";
                         });

TEST_P(OnlyControls, FromAFirstLaunchToLevelOneFinishedAndNextPressed) {
  game::Autopilot* pilot = nullptr;  // rides the bike itself
  ASSERT_NO_FATAL_FAILURE(firstLaunchToPlay(
      [&](Engine& e, game::BikeControl& bike, const std::vector<game::CenterLinePoint>& line) {
        auto& a = e.createObject("Autopilot").addComponent<game::Autopilot>();
        a.bike = bike;
        a.centerLine = line;
        pilot = &a;
      }));
  ASSERT_NO_FATAL_FAILURE(intoTheRide("Beginner", "LevelsBeginner"));
  frames(1.0);

  // Paused with Escape or Start, resumed with Escape or B.
  press(Press::Pause);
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

  // The finish, the interstitial over the completion screen closed with back, then NEXT.
  ASSERT_TRUE(until([&] { return active("RideCanvas/LevelComplete"); }, 200.0));
  frames(5.0);  // the interstitial comes once the screen has settled, when the network fills it
  ASSERT_NO_FATAL_FAILURE(closeAdIfShown());
  EXPECT_GE(adsClosed_, 2) << "the app-open ad and the revive video at least";
  ASSERT_NO_FATAL_FAILURE(choose("RideCanvas/LevelComplete/Panel/Next"));
  EXPECT_EQ(engine().prefs().getInt(game::keys::kSelectedLevel.str(), 0), 2);
  ASSERT_TRUE(until([&] { return active("RideCanvas/BoostOffer"); }, 30.0))
      << "level 2 never began";
  if (pad_) {
    EXPECT_FALSE(pad_->rumbles().empty()) << "the jumps' landings never reached the pad";
  }
}

TEST_P(OnlyControls, TheProClockRunsOutTheExtraTimeIsWatchedForThenDeclined) {
  ASSERT_NO_FATAL_FAILURE(firstLaunchToPlay({}));  // nobody rides: the player brakes
  ASSERT_NO_FATAL_FAILURE(intoTheRide("Pro", "LevelsPro"));
  brake(true);  // Down would reverse over the level's edge
  ASSERT_TRUE(until([&] { return active("RideCanvas/TimeOffer"); }, 200.0));
  brake(false);
  ASSERT_NO_FATAL_FAILURE(choose("RideCanvas/TimeOffer/Panel/Watch"));
  frames(7.0);  // the video, watched to its end
  ASSERT_NO_FATAL_FAILURE(closeAd());
  ASSERT_TRUE(until([&] { return !active("RideCanvas/TimeOffer"); }, 10.0));
  EXPECT_TRUE(controller()->IsGameStarted) << "the extra time did not start the clock again";

  brake(true);
  ASSERT_TRUE(until([&] { return active("RideCanvas/TimeOffer"); }, 60.0));
  brake(false);
  frames(0.5);
  press(Press::Back);  // NO THANKS
  ASSERT_TRUE(until([&] { return active("RideCanvas/TimeOverDialog"); }, 2.0));
  EXPECT_FALSE(active("RideCanvas/TimeOffer"));
}

}  // namespace
}  // namespace dl::test
