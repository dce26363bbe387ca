#pragma once
// Runs the whole game headless in a test, the way the program does, on an exact clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/script.h"
#include "app/state_hash.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/ad_network_host.h"
#include "engine/services/local_ad_network.h"
#include "game/autopilot/autopilot_rider.h"
#include "game/bike/bike_control.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/scenes/game_scenes.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace dl::test {

class GameRun : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  GameRun() {
    setLogEcho(false);
    clearLog();
    game::GameConstant::ResetForNewRun();
  }
  ~GameRun() override { setLogEcho(true); }
  void TearDown() override { engine_.reset(); }

  // Registers the scenes and goes straight into a ride of `mode`, level `level` (from the level
  // files in `levels`, or the shipped ones).
  void startRide(int mode, int level, bool autoplay, const std::filesystem::path& levels = {}) {
    startRideWith(mode, level, autoplay ? game::autopilotRider() : game::RideRider{}, levels);
  }
  // Test ads that load at once, on fixed frames, and end as `viewer` says.
  void useTestAds(AdViewer viewer) {
    LocalAdNetworkSettings s;
    s.deterministic = true;
    s.viewer = viewer;
    engine().system<AdNetworkHost>().use(std::make_unique<LocalAdNetwork>(s));
  }
  // The same with a rider of the test's own (empty: nobody rides).
  void startRideWith(int mode, int level, game::RideRider rider,
                     const std::filesystem::path& levels = {},
                     const std::filesystem::path& playerLevels = {}) {
    game::GameSetup setup;
    setup.rider = std::move(rider);
    setup.levelsDir = levels;
    setup.playerLevelsDir = playerLevels;
    setup.replaysDir = replaysDir;
    folder_ = game::registerGameScenes(engine(), setup);
    game::GameConstant::selectedMode = mode;
    engine().prefs().setInt(game::keys::kSelectedLevel.str(), level);
    engine().loadScene(game::kRideScene);
    engine().step(kFrame);
  }

  // Steps until `done` holds or `seconds` of real time have passed; true when it held.
  template <class Done>
  bool runUntil(Done done, double seconds) {
    double end = engine().time().realtimeSinceStartup() + seconds;
    while (engine().time().realtimeSinceStartup() < end) {
      if (done()) return true;
      if (runner_) runner_->beforeFrame(engine());
      engine().step(kFrame);
    }
    return done();
  }

  void runScript(const std::string& text) {
    std::vector<ScriptError> errors;
    auto script = parseScript("test", text, errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0].message);
    runner_.emplace(*script, nullptr);
  }
  // Past the start of a ride without the autopilot: declines the boost offer, acknowledges the
  // objective and runs until the riding controls show.
  void answerStartDialogs() {
    runScript(
        "wait active RideCanvas/BoostOffer 20\n"
        "click RideCanvas/BoostOffer/Panel/Decline\n"
        "wait active RideCanvas/ObjectiveDialog 20\n"
        "click RideCanvas/ObjectiveDialog/Panel/Ok\n");
    ASSERT_TRUE(runUntil([&] { return controller()->controls->activeSelf(); }, 20.0));
  }
  bool scriptDone() const { return runner_ && runner_->finished(); }
  const std::vector<ScriptError>& scriptFailures() const { return runner_->failures(); }

  game::GamePlayScript_Handler* controller() { return game::GamePlayScript_Handler::gph.get(); }
  game::BikeControl* bike() { return engine().findObjectOfType<game::BikeControl>(); }
  bool active(const std::string& path) {
    GameObject* o = engine().find(path);
    return o && o->activeInHierarchy();
  }

  Engine& engine() { return *engine_; }
  std::filesystem::path replaysDir;  // where the rides started keep their recordings

 private:
  std::optional<Engine> engine_{std::in_place};
  std::shared_ptr<const game::LevelFolder> folder_;
  std::optional<ScriptRunner> runner_;
};

// Window shapes a layout must hold on: 16:9 from a small window to full HD, 4:3, a wide 21:9
// desktop and a square.
struct WindowShape {
  int width, height;
};
inline constexpr WindowShape kWindowShapes[] = {{480, 270},   {800, 600},   {1280, 720},
                                                {1920, 1080}, {2560, 1080}, {1080, 1080}};

// A whole ride in an engine of its own, for comparing two runs.
class GameRunProbe : public GameRun {
 public:
  void TestBody() override {}
  uint64_t hashAfter(int mode, int level, double seconds) {
    startRide(mode, level, true);
    runUntil([] { return false; }, seconds);
    uint64_t hash = rideStateHash(engine());
    TearDown();
    return hash;
  }
  // The state at the end of an autopilot ride whose recordings are kept in `replays` (and whose
  // ghost comes from there); `ghost` says whether one rode.
  uint64_t hashAtEnd(int mode, int level, const std::filesystem::path& replays, bool& ghost) {
    replaysDir = replays;
    startRide(mode, level, true);
    runUntil([&] { return active("RideCanvas/LevelComplete"); }, 200.0);
    ghost = engine().find("Ghost", true) != nullptr;
    uint64_t hash = rideStateHash(engine());
    TearDown();  // the kept recordings are written as the engine goes
    return hash;
  }
};

}  // namespace dl::test
