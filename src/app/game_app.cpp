#include "app/game_app.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/presentation.h"
#include "app/ride_outcome.h"
#include "app/run_checks.h"
#include "app/run_stats.h"
#include "app/script.h"
#include "app/services_setup.h"
#include "app/sound_cache_setup.h"
#include "app/state_hash.h"
#include "app/text_file.h"
#include "engine/core/engine.h"
#include "engine/core/job_threads.h"
#include "engine/core/log.h"
#include "engine/store/data_dir.h"
#include "engine/store/sqlite_prefs.h"
#include "game/audio/sounds/sound_bank.h"
#include "game/autopilot/autopilot_rider.h"
#include "game/garage/garage_file.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/ride_warmup.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace dl {
namespace {

constexpr size_t kMaxScriptBytes = 1u << 20;
constexpr double kAutoplayLimitSeconds = 600.0;  // of frame time

const char* outcomeName(RideOutcome outcome, bool cutOff) {
  switch (outcome) {
    case RideOutcome::Completed:
      return "completed";
    case RideOutcome::Failed:
      return "failed";
    case RideOutcome::Riding:
      return cutOff ? "timed out" : "not finished";
    case RideOutcome::None:
      break;
  }
  return "none";
}

std::optional<Script> loadScript(const std::string& path) {
  std::string why;
  std::optional<std::string> text = readTextFile(path, kMaxScriptBytes, why);
  if (!text) {
    std::fprintf(stderr, "dirtline: cannot read script %s: %s\n", path.c_str(), why.c_str());
    return std::nullopt;
  }
  std::vector<ScriptError> errors;
  auto script = parseScript(path, *text, errors);
  for (const ScriptError& e : errors)
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), e.line, e.message.c_str());
  return script;
}

// The player's data folder. Headless runs have none unless given one, so they repeat exactly and
// never touch the player's data.
std::optional<std::filesystem::path> playerDataDir(const AppOptions& o) {
  if (o.headless && o.dataDir.empty()) return std::nullopt;
  std::optional<std::filesystem::path> override;
  if (!o.dataDir.empty()) override = o.dataDir;
  auto dir = resolveDataDir(override);
  if (!dir) log("dirtline: no data folder; progress of this run will not be kept");
  return dir;
}

// The store of the data folder, or nothing (said why) when another copy of the game holds it.
std::unique_ptr<Prefs> openPrefs(const std::optional<std::filesystem::path>& dir) {
  if (!dir) return std::make_unique<MemoryPrefs>();
  auto prefs = std::make_unique<SqlitePrefs>(*dir / kPrefsFileName);
  if (pid_t holder = prefs->inUseBy()) {
    // Two copies on one store would each write their own balance over the other's.
    std::fprintf(stderr,
                 "dirtline: another copy of the game (process %d) is using %s; close it first or "
                 "give this one its own --data-dir\n",
                 static_cast<int>(holder), dir->c_str());
    return nullptr;
  }
  return prefs;
}

}  // namespace

int runGame(const AppOptions& o) {
  if (o.checkLevels) {
    std::filesystem::path dir =
        o.levelsDir.empty() ? game::defaultLevelFolder() : std::filesystem::path(o.levelsDir);
    return game::runLevelCheck(dir, std::cout);
  }
  if (o.checkGarage)
    return game::runGarageCheck(
        o.garageFile.empty() ? game::defaultGarageFile() : std::filesystem::path(o.garageFile),
        std::cout);
  std::optional<Script> script;
  if (!o.script.empty()) {
    script = loadScript(o.script);
    if (!script) return 2;
  }

  // The sounds, track textures and ride pictures are made on background threads while the
  // window opens and the menu draws; one asked for before it is ready is waited for.
  // Sounds kept from an earlier run are read, not made.
  game::SoundBank::shared().useCache(soundCacheFor(o));
  JobThreads warmup(game::rideAssetJobs(), game::rideAssetThreads());
  game::GameConstant::ResetForNewRun();
  Engine engine;
  std::optional<std::filesystem::path> dataDir = playerDataDir(o);
  if (!dataDir && !o.dataDir.empty()) {
    // A folder the player named is not usable: refused rather than silently not kept.
    std::fprintf(stderr, "dirtline: --data-dir %s is not a folder that can be used\n",
                 o.dataDir.c_str());
    return 2;
  }
  std::unique_ptr<Prefs> prefs = openPrefs(dataDir);
  if (!prefs) return 2;  // said why
  engine.setPrefs(std::move(prefs));
  RunServices services(engine, o, dataDir);
  std::unique_ptr<Presentation> view =
      o.headless ? makeHeadlessPresentation(o) : makeWindowPresentation(engine, o);
  if (!view) {
    std::fprintf(stderr, "dirtline: no window could be opened; try --headless\n");
    return 1;
  }
  if (auto reading = parseWallReading(o.now))
    engine.device().setWallClock(std::make_unique<ManualWallClock>(reading->utc, reading->offset));
  game::GameSetup setup;
  setup.levelsDir = o.levelsDir;
  setup.garageFile = o.garageFile;
  if (o.autoplay) setup.rider = game::autopilotRider(autopilotAcceptsVideos(o));
  auto folder = game::registerGameScenes(engine, setup);
  if (auto refused = refuseUnplayableRun(o, *folder)) return *refused;
  if (o.rideMode) {
    game::GameConstant::selectedMode = *o.rideMode;
    // The ride reads its level from the store; the player's own selection stays stored.
    engine.prefs().setIntForThisRun(game::keys::kSelectedLevel.str(), o.rideLevel);
    engine.loadScene(game::kRideScene);
  } else {
    engine.loadScene(game::kSplashScene);
  }

  std::optional<ScriptRunner> runner;
  if (script)
    runner.emplace(*script,
                   [&](const std::string& file) { return view->screenshot(engine, file); });

  // A headless autopilot ride ends with the ride (once its end screen has settled); without
  // a limit of its own it is cut off after kAutoplayLimitSeconds, so a stuck bike ends too.
  const bool endWithRide = o.headless && o.autoplay && !script;
  std::optional<double> seconds = o.seconds;
  if (endWithRide && !o.seconds && !o.frames) seconds = kAutoplayLimitSeconds;
  RunStats stats;
  int64_t frames = 0;
  bool cutOff = false;  // --frames or --seconds ended the run
  for (;;) {
    if ((o.frames && frames >= *o.frames) ||
        (seconds && engine.time().realtimeSinceStartup() >= *seconds - 1e-9)) {
      cutOff = true;
      break;
    }
    if (engine.device().quitRequested()) break;
    if (endWithRide && rideEndSettled(engine)) break;
    if (!view->beginFrame(engine)) break;
    if (runner && !runner->beforeFrame(engine) && !o.frames && !o.seconds) break;
    stats.frameBegins();
    engine.step(view->frameTime());
    view->endFrame(engine);
    stats.frameEnds(engine.activeSceneIndex());
    ++frames;
  }

  // Headless rides driven by the autopilot or a script are judged by their outcome.
  int code = kExitCompleted;
  if (o.headless && (o.autoplay || script)) {
    RideOutcome outcome = rideOutcome(engine);
    if (outcome == RideOutcome::Failed) code = kExitFailed;
    if (outcome == RideOutcome::Riding && cutOff) code = kExitTimedOut;
    if (outcome != RideOutcome::None) std::printf("ride: %s\n", outcomeName(outcome, cutOff));
  }
  if (!o.screenshot.empty() && !view->screenshot(engine, o.screenshot)) code = kExitError;
  if (o.printStats)
    std::printf("stats: %s\n",
                stats.report(engine.time().time(), engine.time().realtimeSinceStartup()).c_str());
  if (o.printStateHash) std::printf("state %s\n", hexHash(rideStateHash(engine)).c_str());
  if (runner) {
    for (const ScriptError& f : runner->failures())
      std::fprintf(stderr, "%s:%d: %s\n", o.script.c_str(), f.line, f.message.c_str());
    if (!runner->failures().empty()) code = kExitError;
    if (!runner->finished()) {
      std::fprintf(stderr, "%s: the run ended before the script did\n", o.script.c_str());
      code = kExitError;
    }
  }
  return code;
}

}  // namespace dl
