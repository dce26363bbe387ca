// The log's file: every line as written, the run before kept beside it, and a bound on its size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/scratch_dir.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

using test::linesOf;

struct LogFile : ::testing::Test {
  LogFile() { setLogEcho(false); }
  ~LogFile() override {
    closeLogFile();
    setLogEcho(true);
  }
  test::ScratchDir scratch{"log"};
  const fs::path& dir = scratch.path();
  fs::path file = dir / "state" / "dirtline.log";
};

TEST_F(LogFile, HoldsEveryLevelAndKeepsTheRunBefore) {
  std::string error;
  ASSERT_TRUE(openLogFile(file, 1 << 20, error)) << error;
  log("first run");
  logWarning("a warning");
  logError("an error");
  ASSERT_TRUE(openLogFile(file, 1 << 20, error)) << error;  // the next run
  log("second run");
  closeLogFile();
  log("after the file closed");
  EXPECT_EQ(linesOf(file), std::vector<std::string>{"second run"});
  fs::path before = file;
  before += ".1";
  EXPECT_EQ(linesOf(before), (std::vector<std::string>{"first run", "a warning", "an error"}));
}

TEST_F(LogFile, StopsAtItsLimitWithALineThatSaysSo) {
  std::string error;
  ASSERT_TRUE(openLogFile(file, 100, error)) << error;
  for (int i = 0; i < 50; ++i)
    log("line " + std::to_string(i));  // 7 or 8 bytes each
  std::vector<std::string> lines = linesOf(file);
  ASSERT_EQ(lines.size(), 14u);  // 10 lines of 7 bytes, 3 of 8, then the last word
  EXPECT_EQ(lines[12], "line 12");
  EXPECT_NE(lines.back().find("reached its limit of 100 bytes"), std::string::npos);
  EXPECT_TRUE(logContains("line 49"));  // the log itself goes on
}

TEST_F(LogFile, AFileThatCannotBeMadeIsSaid) {
  scratch.write("state", "a file where the folder should be");
  std::string error;
  EXPECT_FALSE(openLogFile(file, 100, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

TEST(LogEcho, StandardErrorShowsFromItsLevelOn) {
  setLogEcho(true);
  setLogEchoLevel(LogLevel::Warning);
  testing::internal::CaptureStderr();
  log("information");
  logWarning("a warning");
  logError("an error");
  setLogEchoLevel(LogLevel::Info);
  log("information again");
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "a warning\nan error\ninformation again\n");
  EXPECT_TRUE(logContains("information"));  // the log holds every line whatever is shown
}

}  // namespace
}  // namespace dl
