// A run's log: standard error shows its warnings and errors (every line with --verbose), and the
// log file in the data folder holds every line of the game's log, the run before kept beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/run_log.h"
#include "engine/core/log.h"
#include "support/scratch_dir.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

using test::linesOf;

struct RunLogTest : ::testing::Test {
  // A garage file the game refuses: two warnings, and the run goes on with the standard bike.
  RunLogTest() { scratch.write("garage.json", "{ \"bikes\": 3 }"); }

  struct Run {
    int status;
    std::string err;
    std::vector<std::string> log;  // the game's log of the run
  };
  Run run(bool verbose) {
    AppOptions o;
    o.headless = true;
    o.frames = 30;
    o.dataDir = (dir / "data").string();
    o.garageFile = (dir / "garage.json").string();
    o.verbose = verbose;
    clearLog();
    testing::internal::CaptureStderr();
    Run r;
    r.status = runGame(o);
    r.err = testing::internal::GetCapturedStderr();
    r.log = logLines();
    return r;
  }
  test::ScratchDir scratch{"runlog"};
  const fs::path& dir = scratch.path();
};

TEST_F(RunLogTest, StandardErrorShowsWarningsAndTheFileEveryLine) {
  Run quiet = run(false);
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  const fs::path file = dir / "data" / "state" / "dirtline.log";
  EXPECT_EQ(linesOf(file), quiet.log);
  std::string warnings;
  for (const std::string& l : quiet.log)
    if (l.rfind("garage: ", 0) == 0) warnings += l + "\n";
  EXPECT_EQ(quiet.err, warnings);  // and nothing else
  EXPECT_NE(warnings.find("the file is refused"), std::string::npos);
  // The other lines are in the log, not on stderr.
  EXPECT_EQ(quiet.log.front(), "dirtline " DIRTLINE_VERSION);

  Run verbose = run(true);
  ASSERT_EQ(verbose.status, 0) << verbose.err;
  std::string all;
  for (const std::string& l : verbose.log)
    all += l + "\n";
  EXPECT_EQ(verbose.err, all);
  EXPECT_EQ(linesOf(file), verbose.log);
  fs::path before = file;
  before += ".1";
  EXPECT_EQ(linesOf(before), quiet.log);
}

TEST(RunLogFile, HeadlessRunsWithoutADataFolderKeepNone) {
  AppOptions o;
  o.headless = true;
  EXPECT_FALSE(logFileFor(o));
  o.dataDir = "/some/where";
  EXPECT_EQ(logFileFor(o), fs::path("/some/where/state/dirtline.log"));
  o = AppOptions{};
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  ::setenv("XDG_STATE_HOME", "/state/home", 1);
  EXPECT_EQ(logFileFor(o), fs::path("/state/home/dirtline/dirtline.log"));
  ::setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(logFileFor(o), fs::path("/home/player/.local/state/dirtline/dirtline.log"));
  ::unsetenv("XDG_STATE_HOME");
  if (home) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace dl
