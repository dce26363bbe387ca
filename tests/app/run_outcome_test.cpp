// Whole headless runs of the program: how they end and the exit status they give, so that a
// batch of rides can be judged; and a --ride run leaves the player's stored selection alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_app.h"
#include "app/ride_outcome.h"
#include "engine/core/log.h"
#include "engine/store/data_dir.h"
#include "engine/store/sqlite_prefs.h"

#include <unistd.h>

namespace dl {
namespace {

namespace fs = std::filesystem;

// Gives each test a silent log and a scratch folder. The echo setting outlives the fixture, so the
// destructor turns it back on. The folder's name depends only on the process, so tests in one
// process share it and the removal gives the next one a fresh start.
struct RunOutcome : ::testing::Test {
  RunOutcome() { setLogEcho(false); }
  ~RunOutcome() override {
    setLogEcho(true);
    fs::remove_all(dir_);
  }
  AppOptions ride(int mode, int level) {
    AppOptions o;
    o.headless = true;
    o.rideMode = mode;
    o.rideLevel = level;
    return o;
  }
  // Writes over the script of the case before. The stream is a temporary that closes at the end of
  // its statement, so the text is in the file before the path is returned.
  std::string script(const std::string& text) {
    fs::create_directories(dir_);
    std::string path = (dir_ / "run.script").string();
    std::ofstream(path) << text;
    return path;
  }
  fs::path dir_ = fs::temp_directory_path() / ("dirtline-run-" + std::to_string(::getpid()));
};

TEST_F(RunOutcome, TheExitStatusSaysHowTheRideEnded) {
  // An empty `seconds` sets no time limit, and a null `script` runs without one.
  struct Case {
    const char* name;
    bool autoplay;
    std::optional<double> seconds;
    const char* script;
    int status;
  };
  const Case cases[] = {
      {"the autopilot finishes", true, std::nullopt, nullptr, kExitCompleted},
      {"cut off mid-ride", true, 20.0, nullptr, kExitTimedOut},
      // Reversing from the start goes over the level's edge behind it; the revive is declined.
      {"over the edge, revive declined", false, std::nullopt,
       "wait active RideCanvas/BoostOffer 20\n"
       "click RideCanvas/BoostOffer/Panel/Decline\n"
       "wait active RideCanvas/ObjectiveDialog 20\n"
       "click RideCanvas/ObjectiveDialog/Panel/Ok\n"
       "key down down\n"
       "wait active RideCanvas/ReviveOffer 120\n"
       "click RideCanvas/ReviveOffer/Panel/Decline\n"
       "wait end 5\n",
       kExitFailed},
      {"a failed expectation", false, std::nullopt, "wait frames 2\nexpect active Nothing/Here\n",
       kExitError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh options for each case, so no limit or script carries over to the next.
    AppOptions o = ride(0, 1);
    o.autoplay = c.autoplay;
    o.seconds = c.seconds;
    if (c.script) o.script = script(c.script);
    EXPECT_EQ(runGame(o), c.status);
  }
}

TEST_F(RunOutcome, ARideFromTheCommandLineLeavesTheStoredSelectionAlone) {
  fs::create_directories(dir_);
  // The stored level 2 differs from the level 3 ridden below, so a ride that saved its own
  // selection would show.
  openPlayerPrefs(dir_)->setInt("Selected_level", 2);
  AppOptions o = ride(0, 3);
  o.dataDir = dir_.string();
  o.frames = 5;
  // Stopping at the frame limit counts as completed, unlike running out of `seconds`, which gives
  // kExitTimedOut.
  EXPECT_EQ(runGame(o), kExitCompleted);
  EXPECT_EQ(openPlayerPrefs(dir_)->getInt("Selected_level"), 2);
}

TEST_F(RunOutcome, ADataFolderTooLongForTheStoreIsRefusedLikeAnUnusableOne) {
  fs::path data = dir_;
  // Grows the path in parts of 100 characters, because file systems commonly limit a single name
  // to 255 bytes.
  while (data.string().size() <= maxDataDirLength())
    data /= std::string(100, 'd');
  AppOptions o = ride(0, 1);
  o.frames = 5;
  for (const fs::path& refused : {data, dir_ / "file" / "data"}) {
    SCOPED_TRACE(refused.string());
    // The folder and the file are made in both rounds, so neither depends on what the run before
    // left behind.
    fs::create_directories(dir_);
    std::ofstream(dir_ / "file") << "a file where a folder should be";
    o.dataDir = refused.string();
    EXPECT_EQ(runGame(o), 2) << "a run whose progress would silently not be kept";
  }
}

}  // namespace
}  // namespace dl
