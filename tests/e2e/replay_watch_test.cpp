// WATCH REPLAY from the completion screen of a ride the autopilot finished: the replay runs to
// the state the ride ended in and leaves the completion screen as it was, and nothing the player
// owns changes on the way (the store, analytics); pausing holds the ride while the free camera
// still turns, double speed plays two frames a frame, BACK skips to the end, and a recording
// that does not follow its ride says so and offers the main menu.
#include <bit>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "e2e/ride_support.h"
#include "engine/render/camera.h"
#include "engine/services/ad_network_host.h"
#include "engine/services/analytics_sink.h"
#include "engine/ui/widgets.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/analytics/custom_analytics.h"
#include "game/gameplay/ride_recording.h"
#include "game/scenes/replay_watch.h"

namespace dl::test {
namespace {

using Watch = game::ReplayWatch;

struct CountingSink : AnalyticsSink {
  int events = 0;
  bool ready() const override { return true; }
  void logEvent(const std::string&) override { ++events; }
  void logEvent(const std::string&, const std::string&, int64_t) override { ++events; }
  void logEvent(const std::string&, const std::string&, const std::string&) override { ++events; }
};

class WatchReplay : public GameRun {
 protected:
  void SetUp() override {
    game::CustomAnalytics::useSink(sink);
    useTestAds(AdViewer::Watch);  // the ride's videos end
    startRide(0, 1, true);
    ASSERT_TRUE(runUntil([&] { return active("RideCanvas/LevelComplete"); }, 200.0));
    // The button shows once the recording is at hand (before the end's interstitial comes).
    ASSERT_TRUE(runUntil([&] { return active(kButton); }, 0.1));
    store = engine().prefs().values();
    shownTime = text("RideCanvas/LevelComplete/Panel/RideTime");
    eventsBefore = sink->events;
  }
  void TearDown() override {
    game::CustomAnalytics::useSink(nullptr);
    GameRun::TearDown();
  }

  Watch& watch() { return engine().system<Watch>(); }
  game::RidePlayback& playback() { return engine().system<game::RidePlayback>(); }
  void click(const std::string& path) {
    GameObject* o = engine().find(path);
    ASSERT_TRUE(o) << path;
    o->getComponent<Button>()->click();
  }
  std::string text(const std::string& path) {
    GameObject* o = engine().find(path, true);
    Text* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "(none at " + path + ")";
  }
  // Frames, not the clock: a held replay's clock stands.
  template <class Done>
  bool stepUntil(Done done, int frames) {
    for (int i = 0; i < frames && !done(); ++i)
      engine().step(kFrame);
    return done();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      engine().step(kFrame);
  }
  // The replay has gone and the completion screen is the ride's again.
  void expectBackOnTheCompletionScreen() {
    EXPECT_EQ(watch().state(), Watch::State::Off) << watch().trouble();
    EXPECT_TRUE(active("RideCanvas/LevelComplete"));
    EXPECT_FALSE(engine().find("ReplayCanvas", true));
    EXPECT_EQ(text("RideCanvas/LevelComplete/Panel/RideTime"), shownTime);
    EXPECT_TRUE(engine().prefs().values() == store) << "the player's store changed";
    EXPECT_EQ(sink->events, eventsBefore) << "analytics sent events of the replay";
    // The coins figure is the player's balance from the first frame back, not a count-up of
    // the replayed ride's from the balance the ride started with.
    const std::string balance = std::to_string(
        engine().prefs().getInt(game::keys::kTotalCoins.str(), game::keys::kTotalCoins.fallback));
    for (int i = 0; i < 120; ++i, step())
      ASSERT_EQ(text(kCoins), balance) << "frame " << i << " back";
  }
  bool fullScreenAdShown() {
    return engine().system<AdNetworkHost>().service().screen().fullScreen.has_value();
  }

  static constexpr const char* kButton = "RideCanvas/LevelComplete/Panel/WatchReplay";
  static constexpr const char* kCoins = "RideCanvas/LevelComplete/Panel/Coins";
  std::shared_ptr<CountingSink> sink = std::make_shared<CountingSink>();
  std::map<std::string, Prefs::Value> store;
  std::string shownTime;
  int eventsBefore = 0;
};

TEST_F(WatchReplay, PlaysTheRideToItsEndAndChangesNothingOfThePlayers) {
  const Prefs* player = &engine().prefs();
  click(kButton);
  step();
  EXPECT_EQ(watch().state(), Watch::State::Playing);
  EXPECT_NE(&engine().prefs(), player) << "the replay runs on a store of its own";
  EXPECT_TRUE(active("ReplayCanvas/Bar/Back"));
  ASSERT_TRUE(stepUntil([&] { return !watch().watching(); }, 20000)) << watch().trouble();
  EXPECT_EQ(&engine().prefs(), player);
  expectBackOnTheCompletionScreen();
  // And once more: the recording is still the ride's.
  EXPECT_TRUE(runUntil([&] { return active(kButton); }, 1.0));
}

TEST_F(WatchReplay, PauseHoldsTheRideWhileTheCameraTurnsAndDoubleSpeedPlaysTwoFrames) {
  click(kButton);
  step(90);
  click("ReplayCanvas/Bar/Pause");
  const uint32_t at = playback().frame();
  const double clock = engine().time().realtimeSinceStartup();
  GameObject* camera = engine().find("ReplayCamera");
  ASSERT_TRUE(camera);
  const Vec3 before = camera->transform().position();
  engine().input().pressKey(Key::E);  // turns the free camera
  step(30);
  engine().input().releaseKey(Key::E);
  EXPECT_EQ(playback().frame(), at);
  EXPECT_EQ(engine().time().realtimeSinceStartup(), clock);
  EXPECT_GT(glm::length(camera->transform().position() - before), 0.5f);

  click("ReplayCanvas/Bar/Double");  // also plays on
  step();                            // the click's frame is held still
  const uint32_t from = playback().frame();
  step(10);
  EXPECT_EQ(playback().frame(), from + 20);
  click("ReplayCanvas/Bar/Half");
  step();
  const uint32_t slow = playback().frame();
  step(10);
  EXPECT_EQ(playback().frame(), slow + 5);

  // Escape presses BACK: the rest is played unseen, and the completion screen is back.
  engine().input().pressKey(Key::Escape);
  step();
  engine().input().releaseKey(Key::Escape);
  EXPECT_EQ(watch().state(), Watch::State::Skipping);
  ASSERT_TRUE(stepUntil([&] { return !watch().watching(); }, 120));
  expectBackOnTheCompletionScreen();
}

TEST_F(WatchReplay, TheWatchersWindowLosingTheKeyboardPausesTheWatchingNotTheRide) {
  click(kButton);
  step(90);
  // P pauses and plays on with the ride's own cameras too.
  click("ReplayCanvas/Bar/Camera");
  step();
  ASSERT_FALSE(watch().orbiting());
  ASSERT_TRUE(Camera::main(engine()));
  EXPECT_NE(Camera::main(engine())->gameObject().name(), "ReplayCamera");
  engine().input().pressKey(Key::P);
  step();
  engine().input().releaseKey(Key::P);
  EXPECT_TRUE(watch().paused());
  engine().input().pressKey(Key::P);
  step();
  engine().input().releaseKey(Key::P);
  EXPECT_FALSE(watch().paused());
  engine().device().setAppFocused(false);
  step(2);
  EXPECT_TRUE(watch().paused());
  const uint32_t at = playback().frame();
  step(30);
  EXPECT_EQ(playback().frame(), at);
  engine().device().setAppFocused(true);
  step(30);
  EXPECT_TRUE(watch().paused()) << "it waits for the watcher to play it on";
  EXPECT_FALSE(active("RideCanvas/PauseDialog")) << "a pause the ride never had";
  click("ReplayCanvas/Bar/Pause");
  ASSERT_TRUE(stepUntil([&] { return !watch().watching(); }, 20000));
  expectBackOnTheCompletionScreen();
}

TEST_F(WatchReplay, BackShowsTheBalanceWithTheCompletionScreensCoinVideo) {
  const int before =
      engine().prefs().getInt(game::keys::kTotalCoins.str(), game::keys::kTotalCoins.fallback);
  click("RideCanvas/LevelComplete/Panel/CoinsVideo");
  ASSERT_TRUE(runUntil(
      [&] {
        return engine().prefs().getInt(game::keys::kTotalCoins.str(), 0) > before &&
               !fullScreenAdShown();
      },
      30.0));
  store = engine().prefs().values();
  click(kButton);
  step(60);
  click("ReplayCanvas/Bar/Back");
  ASSERT_TRUE(stepUntil([&] { return !watch().watching(); }, 200));
  expectBackOnTheCompletionScreen();
}

TEST_F(WatchReplay, NoFullScreenAdOpensOverTheWatchOrTheScreenItGoesBackTo) {
  click(kButton);
  bool shown = false;
  // Watched to its end: the replayed ride's end asks for its interstitial as the ride did.
  ASSERT_TRUE(stepUntil(
      [&] {
        shown = shown || fullScreenAdShown();
        return !watch().watching();
      },
      20000));
  runUntil(
      [&] {
        shown = shown || fullScreenAdShown();
        return false;
      },
      8.0);
  EXPECT_FALSE(shown);
  // Leaving the screen lets them open again.
  click("RideCanvas/LevelComplete/Panel/Home");
  step(3);
  EXPECT_FALSE(game::DezovAvuZaziruz::FullScreenAdsHeld());
}

TEST_F(WatchReplay, ARecordingThatDoesNotFollowItsRideSaysSoAndOffersTheMainMenu) {
  game::RideTape tape = *engine().system<game::RideRecorder>().lastTape();
  const size_t middle = tape.frames.size() / 2;
  for (size_t i = middle; i < middle + 60; ++i)
    tape.frames[i].horizontalBits = std::bit_cast<uint32_t>(1.0f);  // a second hard right
  watch().watch(std::make_shared<const game::RideTape>(std::move(tape)));
  ASSERT_TRUE(stepUntil([&] { return watch().state() == Watch::State::Failed; }, 20000));
  EXPECT_TRUE(active("ReplayCanvas/Notice/MainMenu"));
  EXPECT_NE(text("ReplayCanvas/Notice/Detail").find("did not follow"), std::string::npos);
  const uint32_t at = playback().frame();
  step(10);  // held, not hanging on in a ride of its own
  EXPECT_EQ(playback().frame(), at);
  click("ReplayCanvas/Notice/MainMenu");
  step(2);
  EXPECT_EQ(watch().state(), Watch::State::Off);
  EXPECT_EQ(engine().activeSceneIndex(), game::kMenuScene);
  EXPECT_TRUE(engine().prefs().values() == store) << "the player's store changed";
  EXPECT_EQ(sink->events, eventsBefore);
}

}  // namespace
}  // namespace dl::test
