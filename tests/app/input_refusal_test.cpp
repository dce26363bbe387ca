// Inputs the program refuses before it starts a run: bad numbers on the command line, scripts
// that are not plain files or too large, level folders or --ride levels with nothing to ride.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_checks.h"
#include "app/text_file.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

// Feeds the real parser an argv built from strings, with a program name in front as argv[0]. The
// insert comes before the pointers are taken, since it may move the strings they point into. An
// empty result means carry on; a number is the exit code.
std::optional<int> parse(std::vector<std::string> args, AppOptions& o) {
  args.insert(args.begin(), "dirtline");
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  return parseOptions(static_cast<int>(argv.size()), argv.data(), o);
}

// The usual C number parsers accept nan, inf and 1e300, so a check of the syntax alone would let
// them through. Output is captured to keep the expected complaints out of the test log.
TEST(CommandLine, RefusesNumbersThatWouldNeverEndARun) {
  for (const char* bad : {"nan", "inf", "-1", "0", "1e300", "soon"}) {
    AppOptions o;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    auto code = parse({"--headless", "--seconds", bad}, o);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(code) << bad;
    EXPECT_NE(*code, 0) << bad;
  }
  AppOptions o;
  EXPECT_FALSE(parse({"--headless", "--seconds", "2.5"}, o));
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
}

TEST(CommandLine, CheckLevelsTakesTheFolderAfterTheCommandToo) {
  AppOptions o;
  EXPECT_FALSE(parse({"check-levels", "--levels", DIRTLINE_SOURCE_DIR "/assets/levels"}, o));
  EXPECT_TRUE(o.checkLevels);
  EXPECT_EQ(o.levelsDir, DIRTLINE_SOURCE_DIR "/assets/levels");
}

// The limit passed is 4096 bytes, so the 5000-byte file is over it. Opening a FIFO to read
// normally blocks until a writer comes, so a reader that opened it that way would hang here
// instead of failing.
TEST(ScriptFile, OnlyPlainFilesWithinTheLimitAreRead) {
  fs::path dir =
      fs::temp_directory_path() /
      ("dirtline_script_" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
  // mkfifo fails on a path that exists, so a folder left by an interrupted run has to go first.
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::ofstream(dir / "small") << "wait frames 1\n";
  std::ofstream(dir / "big") << std::string(5000, '#');
  std::string error;
  EXPECT_EQ(readTextFile((dir / "small").string(), 4096, error), "wait frames 1\n");
  struct Case {
    std::string path;
    const char* why;
  } cases[] = {
      {(dir / "fifo").string(), "not a plain file"},  // a FIFO with no writer: no wait
      {"/dev/zero", "not a plain file"},              // endless
      {dir.string(), "not a plain file"},
      {(dir / "big").string(), "larger than 4 KB"},
      {(dir / "missing").string(), "No such file"},
  };
  for (const Case& c : cases) {
    // Emptied so that the previous case's reason cannot satisfy this one.
    error.clear();
    EXPECT_FALSE(readTextFile(c.path, 4096, error)) << c.path;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.path << ": " << error;
  }
  fs::remove_all(dir);
}

game::LevelFile level(game::LevelMode mode, int number) {
  game::LevelFile l;
  l.mode = mode;
  l.level = number;
  return l;
}

// The folder holds racing levels 1 and 2, pro level 1 and nothing for mode 1. An empty result lets
// the run start; 2 is the refusal's exit code. Pro level 7 passes although only level 1 is there,
// while racing level 99 is refused.
TEST(RunChecks, ARunWithNothingToRideIsRefused) {
  game::LevelFolder folder;
  folder.levels = {level(game::LevelMode::Racing, 1), level(game::LevelMode::Racing, 2),
                   level(game::LevelMode::Pro, 1)};
  auto ride = [](int mode, int number) {
    AppOptions o;
    o.rideMode = mode;
    o.rideLevel = number;
    return o;
  };
  testing::internal::CaptureStderr();
  EXPECT_FALSE(refuseUnplayableRun(AppOptions{}, folder));
  EXPECT_FALSE(refuseUnplayableRun(ride(0, 2), folder));
  EXPECT_FALSE(refuseUnplayableRun(ride(2, 7), folder));  // the pro mode has one level
  EXPECT_EQ(refuseUnplayableRun(ride(0, 99), folder), 2);
  EXPECT_EQ(refuseUnplayableRun(ride(1, 1), folder), 2);
  EXPECT_EQ(refuseUnplayableRun(AppOptions{}, game::LevelFolder{}), 2);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("--ride 0 99: there is no such level"), std::string::npos) << said;
  EXPECT_NE(said.find("mode 0 has: 1, 2"), std::string::npos) << said;
  EXPECT_NE(said.find("no sound level file"), std::string::npos) << said;
}

}  // namespace
}  // namespace dl
