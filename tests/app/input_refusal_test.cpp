// Inputs the program refuses before it starts a run: bad numbers on the command line, scripts
// that are not plain files or too large, level folders or --ride levels with nothing to ride;
// and the note a window run shows when it cannot keep the player's progress.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_checks.h"
#include "app/text_file.h"
#include "engine/core/prefs.h"
#include "engine/store/sqlite_prefs.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

// Runs the parser on `args` as a shell would pass them, with the program's name put in front as
// argv[0]. An empty result means the program goes on; a number is the status it exits with.
std::optional<int> parse(std::vector<std::string> args, AppOptions& o) {
  args.insert(args.begin(), "dirtline");
  std::vector<char*> argv;
  // The pointers are taken after the insert, which can move the strings. They point into this
  // function's own copy of the arguments and end with it.
  for (std::string& a : args)
    argv.push_back(a.data());
  return parseOptions(static_cast<int>(argv.size()), argv.data(), o);
}

// What one command line led to: the exit status, empty if the program would go on, and the text it
// wrote to each stream.
struct Parsed {
  std::optional<int> code;
  std::string out, err;
};

// The parsed options are dropped, so this suits lines judged by status and output alone. Both
// captures must be ended here, because googletest allows only one at a time for each stream.
Parsed parseQuietly(const std::vector<std::string>& args) {
  AppOptions o;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Parsed p;
  p.code = parse(args, o);
  p.out = testing::internal::GetCapturedStdout();
  p.err = testing::internal::GetCapturedStderr();
  return p;
}

// Every bad command line ends with the usage status 2 and one line saying what is wrong.
TEST(CommandLine, EveryBadLineExitsTwoWithOneLine) {
  // Besides unknown words and missing values, the list has values that read well but are out of
  // range: 1e300 seconds is a number, level 0 comes before the first level, and 30 February has
  // the right form but is no date.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"-x"},
      {"stray"},
      {"--headless", "--frames"},
      {"--frames", "0"},
      {"--frames", "ten"},
      {"--frames", "1.5"},
      {"--frames", "1", "--frames", "2"},
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--seconds", "-1"},
      {"--seconds", "0"},
      {"--seconds", "1e300"},
      {"--seconds", "soon"},
      {"--ride", "1"},
      {"--ride", "3", "1"},
      {"--ride", "0", "0"},
      {"--ride", "a", "b"},
      {"--ride", "0", "1", "2"},
      {"--ads", "sometimes"},
      {"--width", "10"},
      {"--height", "99999"},
      {"--now", "2030-02-30T12:00"},
      {"--now", "tomorrow"},
      {"--script", "/nonexistent/dirtline.script"},
      {"--levels", "/nonexistent/levels"},
      {"--garage", "/nonexistent/garage.json"},
      {"--data-dir", "--headless"},  // the folder forgotten: the next option is no folder name
      {"--screenshot"},
      {"check-levels", "extra"},
      {"check-levels", "check-garage"},
      {"--version", "extra"},
  };
  for (const auto& args : bad) {
    std::string line;
    for (const std::string& a : args)
      line += " " + a;
    Parsed p = parseQuietly(args);
    // Must be an ASSERT: the next line reads the optional, which has to hold a value.
    ASSERT_TRUE(p.code) << line;
    EXPECT_EQ(*p.code, 2) << line;
    // rfind with position 0 can match only at the start, so this checks the prefix. The newline
    // count then holds the message to a single line.
    EXPECT_EQ(p.err.rfind("dirtline: ", 0), 0u) << line << ": " << p.err;
    EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << line << ": " << p.err;
    EXPECT_EQ(p.out, "") << line;
  }
}

TEST(CommandLine, HelpAndVersionExitZeroAndGoodLinesGoOn) {
  Parsed version = parseQuietly({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "dirtline " DIRTLINE_VERSION "\n");
  Parsed help = parseQuietly({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--verbose"), std::string::npos);
  AppOptions o;
  // EXPECT_FALSE on an optional asks whether it is empty. A returned status 0, as --help gives,
  // would fail here.
  EXPECT_FALSE(parse({"--headless", "--seconds", "2.5", "--ride", "2", "1", "--verbose"}, o));
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.rideMode, 2);
  EXPECT_TRUE(o.verbose);
}

// The command stands before its option here, and both must still reach the options.
TEST(CommandLine, CheckLevelsTakesTheFolderAfterTheCommandToo) {
  AppOptions o;
  EXPECT_FALSE(parse({"check-levels", "--levels", DIRTLINE_SOURCE_DIR "/assets/levels"}, o));
  EXPECT_TRUE(o.checkLevels);
  EXPECT_EQ(o.levelsDir, DIRTLINE_SOURCE_DIR "/assets/levels");
}

TEST(ScriptFile, OnlyPlainFilesWithinTheLimitAreRead) {
  fs::path dir =
      fs::temp_directory_path() /
      ("dirtline_script_" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
  // Leftovers of an earlier run that was cut short would make mkfifo fail, because the name would
  // already exist.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Opening a FIFO for reading normally blocks until someone opens it for writing, so a reader
  // that opened it carelessly would hang this test instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::ofstream(dir / "small") << "wait frames 1\n";
  // 5000 bytes against the limit of 4096 passed below, which the message gives as 4 KB.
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
    // Without this the message of the case before could satisfy the check of this one.
    error.clear();
    EXPECT_FALSE(readTextFile(c.path, 4096, error)) << c.path;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.path << ": " << error;
  }
  fs::remove_all(dir);
}

// Only the mode and number are set; the rest of the level keeps its defaults.
game::LevelFile level(game::LevelMode mode, int number) {
  game::LevelFile l;
  l.mode = mode;
  l.level = number;
  return l;
}

TEST(RunChecks, ARunWithNothingToRideIsRefused) {
  game::LevelFolder folder;
  // Mode 0 has levels 1 and 2, mode 2 has level 1, and mode 1 has none. The rides below rely on
  // that gap.
  folder.levels = {level(game::LevelMode::Racing, 1), level(game::LevelMode::Racing, 2),
                   level(game::LevelMode::Pro, 1)};
  auto ride = [](int mode, int number) {
    AppOptions o;
    o.rideMode = mode;
    o.rideLevel = number;
    return o;
  };
  testing::internal::CaptureStderr();
  // An empty result lets the run go on; 2 is the exit status of a refused one.
  EXPECT_FALSE(refuseUnplayableRun(AppOptions{}, folder));
  EXPECT_FALSE(refuseUnplayableRun(ride(0, 2), folder));
  EXPECT_FALSE(refuseUnplayableRun(ride(2, 7), folder));  // the pro mode has one level
  EXPECT_EQ(refuseUnplayableRun(ride(0, 99), folder), 2);
  // Level 1 exists in modes 0 and 2, but that does not help mode 1, which has no level.
  EXPECT_EQ(refuseUnplayableRun(ride(1, 1), folder), 2);
  EXPECT_EQ(refuseUnplayableRun(AppOptions{}, game::LevelFolder{}), 2);
  // One capture spans all the calls above, so the messages of the refused runs are searched
  // together.
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("--ride 0 99: there is no such level"), std::string::npos) << said;
  EXPECT_NE(said.find("mode 0 has: 1, 2"), std::string::npos) << said;
  EXPECT_NE(said.find("no sound level file"), std::string::npos) << said;
}

// A window run whose progress will not be kept says so on its menu; headless runs say it in
// their log and exit status only.
TEST(ProgressNote, OnlyAWindowRunThatCannotKeepProgressShowsOne) {
  // The process number keeps test programs running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("dirtline_note_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  MemoryPrefs memory;  // no data folder
  SqlitePrefs stored(dir / "prefs.sqlite3");
  std::ofstream(dir / "file") << "a file where a folder should be";
  // The parent of this path is a plain file, so the store cannot be created there whatever rights
  // the user has. Removing write permission would not stop root.
  SqlitePrefs unwritable(dir / "file" / "prefs.sqlite3");
  // These check the setup: with either store in the wrong state, the notes below would prove
  // nothing.
  ASSERT_TRUE(stored.persistent());
  ASSERT_FALSE(unwritable.persistent());
  AppOptions window, headless;
  headless.headless = true;
  EXPECT_NE(progressNote(window, memory), "");
  EXPECT_NE(progressNote(window, unwritable), "");
  EXPECT_EQ(progressNote(window, stored), "");
  EXPECT_EQ(progressNote(headless, memory), "");
  EXPECT_EQ(progressNote(headless, unwritable), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dl
