#include "app/level_ride_time.h"

#include "app/ride_outcome.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/autopilot/autopilot_rider.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/scenes/game_scenes.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace dl {
namespace {
constexpr float kFrame = 1.0f / 60.0f;
}  // namespace

std::optional<double> autopilotRidingTime(const std::filesystem::path& dir,
                                          const game::LevelFile& level, double limitSeconds) {
  // The ride's own log lines would bury the check's report.
  setLogEcho(false);
  game::GameConstant::ResetForNewRun();
  std::optional<double> time;
  {
    Engine engine;
    game::GameSetup setup;
    setup.levelsDir = dir;
    setup.rider = game::autopilotRider();
    game::registerGameScenes(engine, setup);
    game::GameConstant::selectedMode = static_cast<int>(level.mode);
    engine.prefs().setInt(game::keys::kSelectedLevel.str(), level.level);
    engine.loadScene(game::kRideScene);
    // The ride scene is built by the first step; until then there is no ride to judge.
    auto riding = [&] {
      RideOutcome o = rideOutcome(engine);
      return o == RideOutcome::Riding || o == RideOutcome::None;
    };
    while (engine.time().realtimeSinceStartup() < limitSeconds && riding())
      engine.step(kFrame);
    if (rideOutcome(engine) == RideOutcome::Completed)
      if (auto* c = game::GamePlayScript_Handler::gph.get()) time = c->ridingTime;
  }
  setLogEcho(true);
  return time;
}

}  // namespace dl
