// The program killed (SIGKILL) just before each of its writes to the store, one trial per write,
// while it pays for something or grants it: a bike and a rider unlocked on their screens, the
// daily bonus's coins and bike entries, the welcome gift. Every trial must leave the store with
// both halves of the pair or neither: never coins paid for nothing, never a reward without its
// claim recorded (which would pay it again on the next start), never a claim without its coins.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/sqlite_prefs.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kCoins = "totalCoins_Earned";
constexpr const char* kNow = "2030-01-10T12:00";

// Runs the program headless on `dataDir` with `script`, killed at its n-th store write; returns
// its wait status.
int runKilledAt(long n, const fs::path& dataDir, const fs::path& script, const char* now) {
  std::vector<std::string> args = {DIRTLINE_BINARY_DIR "/src/dirtline",
                                   "--headless",
                                   "--ads",
                                   "nofill",
                                   "--now",
                                   now,
                                   "--data-dir",
                                   dataDir.string(),
                                   "--script",
                                   script.string()};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0 && std::strncmp(*e, "LD_PRELOAD=", 11) != 0)
      env.emplace_back(*e);
  std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";  // preloaded ahead of ASan
  if (const char* a = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + a;
  env.push_back(asan);
  env.push_back("LD_PRELOAD=" DIRTLINE_KILL_AT_WRITE_LIB);
  env.push_back("DIRTLINE_KILL_AT_WRITE=" + std::to_string(n));
  std::vector<char*> argv, envp;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

struct Scenario {
  std::string script;  // run at kNow
  std::function<void(dl::Prefs&)> seed;
  // Checks the store a trial left; `done` when the run reached its end unkilled.
  std::function<void(const dl::Prefs&, bool done)> check;
};

// Kills the scenario's run at its first write, its second, and so on until a run ends on its
// own; each trial starts from the seeded store.
void killAtEveryWrite(const Scenario& s) {
  dl::test::ScratchDir dir("store_kill");
  const fs::path script = dir.write("run.script", s.script);
  const fs::path data = dir / "data";
  dl::setLogEcho(false);
  int kills = 0;
  bool finished = false;
  for (long n = 1; n < 400 && !finished; ++n) {
    SCOPED_TRACE("killed at store write " + std::to_string(n));
    fs::remove_all(data);
    fs::create_directories(data);
    {
      dl::SqlitePrefs seed(data / dl::kPrefsFileName);
      s.seed(seed);
    }
    const int status = runKilledAt(n, data, script, kNow);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++kills;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      finished = true;
    }
    dl::clearLog();
    dl::SqlitePrefs store(data / dl::kPrefsFileName);
    ASSERT_TRUE(store.persistent());
    EXPECT_FALSE(store.setAside()) << "the store was damaged by the kill";
    s.check(store, finished);
    if (::testing::Test::HasFailure()) break;
  }
  dl::setLogEcho(true);
  EXPECT_TRUE(finished) << "no run reached its end";
  EXPECT_GE(kills, 2);
  std::printf("store kill: %d trials killed, one at each store write of the run\n", kills);
}

constexpr const char* kToBikes =
    "wait active MenuCanvas 5\n"
    "wait inactive MenuCanvas/Loading 5\n"
    "click MenuCanvas/MainMenu/Play\n"
    "click MenuCanvas/ModeSelection/Beginner\n"
    "click MenuCanvas/LevelsBeginner/Card0\n";

void seedPlayer(dl::Prefs& p) {
  p.setInt("newDownload", 1);
  p.setInt("ConsentAccepted", 1);
  p.setInt(kCoins, 6000);
}

TEST(KillAtEveryStoreWrite, ABikeUnlockPaysAndUnlocksTogether) {
  killAtEveryWrite({std::string(kToBikes) + "click MenuCanvas/BikeScreen/Right\n"
                                            "click MenuCanvas/BikeScreen/Unlock\n"
                                            "expect pref int Car1 1\n",
                    seedPlayer, [](const dl::Prefs& p, bool done) {
                      const bool unlocked = p.getInt("Car1") == 1;
                      EXPECT_EQ(p.getInt(kCoins), unlocked ? 3000 : 6000);
                      EXPECT_TRUE(unlocked || !done);
                    }});
}

TEST(KillAtEveryStoreWrite, ARiderUnlockPaysAndUnlocksTogether) {
  killAtEveryWrite({std::string(kToBikes) + "click MenuCanvas/BikeScreen/Select/Riders\n"
                                            "click MenuCanvas/RiderScreen/Right\n"
                                            "click MenuCanvas/RiderScreen/Unlock\n"
                                            "expect pref int Gorilla1 1\n",
                    seedPlayer, [](const dl::Prefs& p, bool done) {
                      const bool unlocked = p.getInt("Gorilla1") == 1;
                      EXPECT_EQ(p.getInt(kCoins), unlocked ? 3000 : 6000);
                      EXPECT_TRUE(unlocked || !done);
                    }});
}

TEST(KillAtEveryStoreWrite, TheDailyBonusGrantsItsCoinsWithItsClaim) {
  killAtEveryWrite(
      {"wait active MenuCanvas/DailyBonus 3\n"
       "click MenuCanvas/DailyBonus/Panel/Entries/Entry0\n"
       "expect pref int DAILY_BONUS_NUMBER_ 1\n",
       [](dl::Prefs& p) {
         p.setInt("newDownload", 1);
         p.setInt("ConsentAccepted", 1);
       },
       [](const dl::Prefs& p, bool done) {
         const bool claimed = p.hasKey("DAILY_BONUS_LAST_TIME_");
         EXPECT_EQ(p.getInt(kCoins), claimed ? 500 : 0);
         EXPECT_EQ(p.getInt("DAILY_BONUS_NUMBER_"), claimed ? 1 : 0);
         EXPECT_EQ(p.getInt("DAILY_BONUS_DONT_SHOW_AGAIN", 1), claimed ? 0 : 1);
         EXPECT_TRUE(claimed || !done);
       }});
}

TEST(KillAtEveryStoreWrite, TheDailyBonusUnlocksItsBikeWithItsClaim) {
  // Entry 2 (bike 1) due a day after the last claim.
  constexpr const char* kLastClaim = "-8583074380854775808";
  killAtEveryWrite(
      {"wait active MenuCanvas/DailyBonus 3\n"
       "click MenuCanvas/DailyBonus/Panel/Entries/Entry2\n"
       "expect pref int Car1 1\n",
       [&](dl::Prefs& p) {
         p.setInt("newDownload", 1);
         p.setInt("ConsentAccepted", 1);
         p.setInt("DAILY_BONUS_DONT_SHOW_AGAIN", 0);
         p.setInt("DAILY_BONUS_NUMBER_", 2);
         p.setString("DAILY_BONUS_LAST_TIME_", kLastClaim);
       },
       [&](const dl::Prefs& p, bool done) {
         const bool unlocked = p.getInt("Car1") == 1;
         EXPECT_EQ(p.getInt("DAILY_BONUS_NUMBER_"), unlocked ? 3 : 2);
         EXPECT_EQ(p.getString("DAILY_BONUS_LAST_TIME_") != kLastClaim, unlocked);
         EXPECT_TRUE(unlocked || !done);
       }});
}

TEST(KillAtEveryStoreWrite, TheWelcomeGiftIsTakenWithItsCoins) {
  killAtEveryWrite(
      {"wait active MenuCanvas/WelcomeBonus 5\n"
       "wait inactive MenuCanvas/Loading 5\n"
       "click MenuCanvas/WelcomeBonus/Panel/Claim\n"
       "expect pref int newDownload 1\n",
       [](dl::Prefs& p) { p.setInt("ConsentAccepted", 1); },
       [](const dl::Prefs& p, bool done) {
         const bool taken = p.getInt("newDownload") == 1;
         EXPECT_EQ(p.getInt(kCoins), taken ? 1000 : 0);
         EXPECT_TRUE(taken || !done);
       }});
}

}  // namespace
