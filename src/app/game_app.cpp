#include "app/game_app.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/level_ride_time.h"
#include "app/presentation.h"
#include "app/replay_run.h"
#include "app/ride_outcome.h"
#include "app/run_checks.h"
#include "app/run_log.h"
#include "app/run_stats.h"
#include "app/script.h"
#include "app/services_setup.h"
#include "app/sound_cache_setup.h"
#include "app/state_hash.h"
#include "app/text_file.h"
#include "engine/audio/audio_mixer.h"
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
    logError("dirtline: cannot read script " + path + ": " + why);
    return std::nullopt;
  }
  std::vector<ScriptError> errors;
  auto script = parseScript(path, *text, errors);
  for (const ScriptError& e : errors)
    logError(path + ":" + std::to_string(e.line) + ": " + e.message);
  return script;
}

// The player's data folder. Headless runs have none unless given one, so they repeat exactly and
// never touch the player's data.
std::optional<std::filesystem::path> playerDataDir(const AppOptions& o) {
  if (o.headless && o.dataDir.empty()) return std::nullopt;
  // A replay rides again with nothing kept: no coins, best times or recordings of its own.
  if (!o.replay.empty()) return std::nullopt;
  std::optional<std::filesystem::path> override;
  if (!o.dataDir.empty()) override = o.dataDir;
  auto dir = resolveDataDir(override);
  if (!dir) logWarning("dirtline: no data folder; progress of this run will not be kept");
  return dir;
}

// The store of the data folder, or nothing (said why) when another copy of the game holds it.
std::unique_ptr<Prefs> openPrefs(const std::optional<std::filesystem::path>& dir) {
  if (!dir) return std::make_unique<MemoryPrefs>();
  auto prefs = std::make_unique<SqlitePrefs>(*dir / kPrefsFileName);
  if (pid_t holder = prefs->inUseBy()) {
    // Two copies on one store would each write their own balance over the other's.
    logError("dirtline: another copy of the game (process " + std::to_string(holder) +
             ") is using " + dir->string() +
             "; close it first or give this one its own --data-dir");
    return nullptr;
  }
  return prefs;
}

// check-levels and check-garage: they judge the content and start no game.
std::optional<int> runContentCheck(const AppOptions& o) {
  if (o.checkLevels) {
    std::filesystem::path dir =
        o.levelsDir.empty() ? game::defaultLevelFolder() : std::filesystem::path(o.levelsDir);
    return game::runLevelCheck(dir, std::cout, [&dir](const game::LevelFile& level) {
      return autopilotRidingTime(dir, level);
    });
  }
  if (o.checkGarage)
    return game::runGarageCheck(
        o.garageFile.empty() ? game::defaultGarageFile() : std::filesystem::path(o.garageFile),
        std::cout);
  return std::nullopt;
}

// One run of the game: set up, the frame loop, and the outcome it ends with. The members are
// made in the order they are declared and torn down in the reverse order.
class GameRun {
 public:
  explicit GameRun(const AppOptions& o) : o_(o) {}
  // Nothing when the run is ready to go, or the exit status to stop with (said why).
  std::optional<int> setUp();
  void loop();
  int outcome();

 private:
  std::optional<int> openStore();
  void startScenes();
  bool cutOffNow(int64_t frames, std::optional<double> seconds);

  const AppOptions& o_;
  std::optional<Script> script_;
  std::shared_ptr<SoundCache> soundCache_;
  std::optional<JobThreads> warmup_;
  std::optional<Engine> engine_;
  std::optional<RunServices> services_;
  std::unique_ptr<Presentation> view_;
  std::shared_ptr<const game::LevelFolder> folder_;
  std::optional<ScriptRunner> runner_;
  RunStats stats_;
  bool cutOff_ = false;  // --frames or --seconds ended the run
  std::optional<std::filesystem::path> dataDir_;
};

std::optional<int> GameRun::setUp() {
  if (!o_.script.empty()) {
    script_ = loadScript(o_.script);
    if (!script_) return 2;
  }
  // The sounds, track textures and ride pictures are made on background threads while the
  // window opens and the menu draws; one asked for before it is ready is waited for.
  // Sounds kept from an earlier run are read, not made.
  soundCache_ = soundCacheFor(o_);
  game::SoundBank::shared().useCache(soundCache_);
  warmup_.emplace(game::rideAssetJobs(), game::rideAssetThreads());
  game::GameConstant::ResetForNewRun();
  engine_.emplace();
  if (auto refused = openStore()) return refused;
  view_ = o_.headless ? makeHeadlessPresentation(o_) : makeWindowPresentation(*engine_, o_);
  if (!view_) {
    logError("dirtline: no window could be opened; try --headless");
    return 1;
  }
  if (!o_.recordAudio.empty() && !engine_->system<AudioMixer>().startRecording(o_.recordAudio)) {
    std::fprintf(stderr, "dirtline: --record-audio %s cannot be written\n", o_.recordAudio.c_str());
    return 2;
  }
  if (auto reading = parseWallReading(o_.now))
    engine_->device().setWallClock(
        std::make_unique<ManualWallClock>(reading->utc, reading->offset));
  game::GameSetup setup;
  setup.levelsDir = o_.levelsDir;
  setup.garageFile = o_.garageFile;
  setup.progressNote = progressNote(o_, engine_->prefs());
  if (o_.autoplay) setup.rider = game::autopilotRider(autopilotAcceptsVideos(o_));
  if (dataDir_) setup.replaysDir = *dataDir_ / "replays";
  if (dataDir_) setup.playerLevelsDir = *dataDir_ / "levels";
  folder_ = game::registerGameScenes(*engine_, setup);
  if (auto refused = refuseUnplayableRun(o_, *folder_)) return refused;
  if (!o_.replay.empty()) return startReplay(*engine_, o_.replay, *folder_);
  startScenes();
  return std::nullopt;
}

// The player's store and the run's outside services (ads, analytics) that live beside it.
std::optional<int> GameRun::openStore() {
  std::optional<std::filesystem::path> dataDir = playerDataDir(o_);
  dataDir_ = dataDir;
  if (!dataDir && !o_.dataDir.empty()) {
    // A folder the player named is not usable: refused rather than silently not kept.
    logError("dirtline: --data-dir " + o_.dataDir + " is not a folder that can be used");
    return 2;
  }
  std::unique_ptr<Prefs> prefs = openPrefs(dataDir);
  if (!prefs) return 2;  // said why
  engine_->setPrefs(std::move(prefs));
  // The player's progress has its store before any sound copy may take disk space.
  if (soundCache_) soundCache_->allowWrites();
  services_.emplace(*engine_, o_, dataDir);
  return std::nullopt;
}

// The first scene (the splash, or straight into the --ride), and the script's runner.
void GameRun::startScenes() {
  Engine& engine = *engine_;
  if (o_.rideMode) {
    game::GameConstant::selectedMode = *o_.rideMode;
    // The ride reads its level from the store; the player's own selection stays stored.
    engine.prefs().setIntForThisRun(game::keys::kSelectedLevel.str(), o_.rideLevel);
    engine.loadScene(game::kRideScene);
  } else {
    engine.loadScene(game::kSplashScene);
  }
  if (script_) {
    runner_.emplace(*script_,
                    [this](const std::string& file) { return view_->screenshot(*engine_, file); });
    runner_->setWindowReadsPads(!o_.headless);
  }
}

bool GameRun::cutOffNow(int64_t frames, std::optional<double> seconds) {
  return (o_.frames && frames >= *o_.frames) ||
         (seconds && engine_->time().realtimeSinceStartup() >= *seconds - 1e-9);
}

void GameRun::loop() {
  Engine& engine = *engine_;
  // A headless autopilot ride ends with the ride (once its end screen has settled); without
  // a limit of its own it is cut off after kAutoplayLimitSeconds, so a stuck bike ends too.
  const bool endWithRide = o_.headless && o_.autoplay && !script_;
  std::optional<double> seconds = o_.seconds;
  if (endWithRide && !o_.seconds && !o_.frames) seconds = kAutoplayLimitSeconds;
  for (int64_t frames = 0;; ++frames) {
    if (cutOffNow(frames, seconds)) {
      cutOff_ = true;
      return;
    }
    if (engine.device().quitRequested()) return;
    if (endWithRide && rideEndSettled(engine)) return;
    if (!o_.replay.empty() && !replayRunning(engine)) return;
    if (!view_->beginFrame(engine)) return;
    if (runner_ && !runner_->beforeFrame(engine) && !o_.frames && !o_.seconds) return;
    stats_.frameBegins();
    engine.step(view_->frameTime());
    view_->endFrame(engine);
    stats_.frameEnds(engine.activeSceneIndex());
  }
}

int GameRun::outcome() {
  Engine& engine = *engine_;
  int code = kExitCompleted;
  if (!o_.recordAudio.empty() && !engine.system<AudioMixer>().stopRecording()) code = kExitError;
  if (!o_.replay.empty()) code = replayOutcome(engine);
  // Headless rides driven by the autopilot or a script are judged by their outcome.
  if (o_.headless && (o_.autoplay || script_)) {
    RideOutcome ride = rideOutcome(engine);
    if (ride == RideOutcome::Failed) code = kExitFailed;
    if (ride == RideOutcome::Riding && cutOff_) code = kExitTimedOut;
    if (ride != RideOutcome::None) std::printf("ride: %s\n", outcomeName(ride, cutOff_));
  }
  if (!o_.screenshot.empty() && !view_->screenshot(engine, o_.screenshot)) code = kExitError;
  if (o_.printStats)
    std::printf("stats: %s\n",
                stats_.report(engine.time().time(), engine.time().realtimeSinceStartup()).c_str());
  if (o_.printStateHash) std::printf("state %s\n", hexHash(rideStateHash(engine)).c_str());
  if (!runner_) return code;
  for (const ScriptError& f : runner_->failures())
    logError(o_.script + ":" + std::to_string(f.line) + ": " + f.message);
  if (!runner_->failures().empty()) code = kExitError;
  if (!runner_->finished()) {
    logError(o_.script + ": the run ended before the script did");
    code = kExitError;
  }
  return code;
}

}  // namespace

int runGame(const AppOptions& o) {
  if (auto code = runContentCheck(o)) return *code;
  RunLog runLog(o);
  GameRun run(o);
  if (auto refused = run.setUp()) return *refused;
  run.loop();
  return run.outcome();
}

}  // namespace dl
