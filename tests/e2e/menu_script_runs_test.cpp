// The program run as a player starts it (its command line, a data folder that persists between
// runs, a wall clock set with --now), driven by the scripts in tests/e2e/scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "engine/core/log.h"

namespace dl {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  const char* script;
  const char* now;
  std::vector<std::string> more = {};  // further arguments
};

class ProgramRuns : public ::testing::Test {
 protected:
  ProgramRuns() {
    setLogEcho(false);
    dataDir_ = fs::path(DIRTLINE_BINARY_DIR) / "test-data" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
  }
  ~ProgramRuns() override { setLogEcho(true); }

  // The exit status of `dirtline --headless --now NOW --data-dir DIR --script SCRIPT`.
  int run(const ProgramRun& r) {
    clearLog();  // each run's "expect log" sees its own lines only
    std::string script = std::string(DIRTLINE_SOURCE_DIR) + "/tests/e2e/scripts/" + r.script;
    std::vector<std::string> args = {"dirtline",   "--headless",      "--now",    r.now,
                                     "--data-dir", dataDir_.string(), "--script", script};
    args.insert(args.end(), r.more.begin(), r.more.end());
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    AppOptions options;
    if (auto code = parseOptions(static_cast<int>(argv.size()), argv.data(), options)) return *code;
    return runGame(options);
  }

  fs::path dataDir_;
};

TEST_F(ProgramRuns, DailyBonusDayByDayOnOneDataFolder) {
  const ProgramRun runs[] = {
      {"daily_bonus_first_claim.script", "2030-01-10T12:00"},
      {"daily_bonus_next_day.script", "2030-01-11T18:00"},        // 30 h later
      {"daily_bonus_two_days_later.script", "2030-01-13T20:00"},  // 50 h after that
      {"daily_bonus_same_day.script", "2030-01-14T06:00"},        // 10 h after a claim
  };
  for (const ProgramRun& r : runs)
    EXPECT_EQ(run(r), 0) << r.script << " at " << r.now;
}

TEST_F(ProgramRuns, DailyBonusDamagedOrStaleClaimTimes) {
  for (const char* script :
       {"daily_bonus_damaged_times.script", "daily_bonus_future_time.script"}) {
    fs::remove_all(dataDir_);
    EXPECT_EQ(run({script, "2030-01-10T12:00"}), 0) << script;
  }
}

TEST_F(ProgramRuns, DailyBonusBikeEntry) {
  EXPECT_EQ(run({"daily_bonus_bike.script", "2030-01-10T12:00"}), 0);
}

TEST_F(ProgramRuns, SplashReachesTheMenu) {
  EXPECT_EQ(run({"splash.script", "2030-01-10T12:00"}), 0);
}

TEST_F(ProgramRuns, RatePromptAfterLevelFour) {
  for (const char* script : {"rate_three_stars.script", "rate_four_stars.script"}) {
    fs::remove_all(dataDir_);
    EXPECT_EQ(run({script, "2030-01-10T12:00", {"--ride", "0", "4", "--autoplay"}}), 0) << script;
  }
}

TEST_F(ProgramRuns, ViewButtonCyclesTheRideViews) {
  const char* shots[] = {"view_cycle_follow.png", "view_cycle_1.png", "view_cycle_2.png",
                         "view_cycle_back.png"};
  for (const char* shot : shots)
    fs::remove(shot);
  ASSERT_EQ(run({"view_cycle.script", "2030-01-10T12:00", {"--ride", "0", "1", "--autoplay"}}), 0);
  auto bytes = [](const char* file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::vector<std::string> pictures;
  for (const char* shot : shots) {
    pictures.push_back(bytes(shot));
    ASSERT_FALSE(pictures.back().empty()) << shot;
  }
  // Each press shows something else: the follow view, the two viewpoints, the follow view again.
  for (size_t i = 1; i < pictures.size(); ++i)
    EXPECT_NE(pictures[i], pictures[i - 1]) << shots[i - 1] << " and " << shots[i];
  EXPECT_NE(pictures[1], pictures[3]);
}

TEST_F(ProgramRuns, MenuRateUs) {
  EXPECT_EQ(run({"menu_rate_us.script", "2030-01-10T12:00"}), 0);
}

TEST_F(ProgramRuns, ABadNowIsRefusedWithAReason) {
  testing::internal::CaptureStderr();
  EXPECT_NE(run({"splash.script", "2030-02-30T12:00"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no such day"), std::string::npos);
}

}  // namespace
}  // namespace dl
