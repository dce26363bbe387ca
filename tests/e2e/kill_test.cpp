// The program killed (SIGKILL) at random frames of the level end's coin count, again and again
// on one data folder: every time the store must open as it is (nothing set aside), and the
// balance must hold every coin of the finished rides, plus none or all (or, while the count-up
// still stores as it counts, part) of the one that was killed; never less.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/sqlite_prefs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int trials() {
  const char* env = std::getenv("DIRTLINE_KILL_TRIALS");
  return env ? std::max(1, std::atoi(env)) : 12;
}

// A script that marks the level end and then every frame of the count-up on stderr.
std::string countScript() {
  std::string s = "wait active RideCanvas/LevelComplete 600\nlog \"end\"\n";
  for (int f = 0; f < 120; ++f)
    s += "wait frames 1\nlog \"frame\"\n";
  return s;
}

struct GameProcess {
  pid_t pid = -1;
  FILE* err = nullptr;  // the program's stderr
};

GameProcess start(const fs::path& dataDir, const fs::path& script) {
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, p[1], 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {DIRTLINE_BINARY_DIR "/src/dirtline",
                                   "--headless",
                                   "--ride",
                                   "0",
                                   "1",
                                   "--autoplay",
                                   "--verbose",  // the script's log lines come on stderr
                                   "--data-dir",
                                   dataDir.string(),
                                   "--script",
                                   script.string()};
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  GameProcess r;
  if (posix_spawn(&r.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) r.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(p[1]);
  r.err = fdopen(p[0], "r");
  return r;
}

TEST(KillDuringCoinCount, TheStoreKeepsEveryCoinOfEveryFinishedRide) {
  const fs::path dir = fs::temp_directory_path() / ("dirtline-kill-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "count.script";
  std::ofstream(script) << countScript();
  const fs::path dataDir = dir / "data";
  fs::create_directories(dataDir);

  std::mt19937 rng(std::random_device{}());
  int32_t balance = 0;
  int killedInCount = 0, partial = 0;
  dl::setLogEcho(false);
  for (int t = 0; t < trials(); ++t) {
    SCOPED_TRACE("trial " + std::to_string(t));
    GameProcess r = start(dataDir, script);
    ASSERT_GT(r.pid, 0);
    ASSERT_NE(r.err, nullptr);
    const int killAt = static_cast<int>(rng() % 100);  // frames into the count
    int frames = -1;
    char line[4096];
    while (fgets(line, sizeof line, r.err)) {
      std::string l = line;
      if (l.find("script: end") != std::string::npos) frames = 0;
      if (l.find("script: frame") != std::string::npos && frames >= 0 && ++frames >= killAt) break;
    }
    ASSERT_GE(frames, 0) << "the ride never reached its end";
    kill(r.pid, SIGKILL);
    fclose(r.err);
    int status = 0;
    waitpid(r.pid, &status, 0);
    if (WIFSIGNALED(status)) ++killedInCount;

    dl::clearLog();
    dl::SqlitePrefs store(dataDir / dl::kPrefsFileName);
    ASSERT_TRUE(store.persistent());
    EXPECT_FALSE(store.setAside()) << "the store was damaged by the kill";
    const int32_t now = store.getInt("totalCoins_Earned", 0);
    EXPECT_GE(now, balance) << "coins of a finished ride were lost";
    EXPECT_LE(now, balance + 2000);
    if (now != balance && now != balance + 2000) ++partial;
    balance = now;
  }
  std::printf("kill: %d trials, %d killed during the count, %d left a partial count; %d coins\n",
              trials(), killedInCount, partial, balance);
  dl::setLogEcho(true);
  fs::remove_all(dir);
}

}  // namespace
