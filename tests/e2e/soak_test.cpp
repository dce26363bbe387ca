// Rides of every shipped level with random input (throttle, brake, steering, drift, boost, the
// put-back key), one after the other in one engine, the way a restless player would. It fails on
// a NaN or runaway position of the bike and on live heap that keeps growing from one round of
// levels to the next. Short here; a long soak by hand:
//   DIRTLINE_SOAK_ROUNDS=40 ./build/asan/tests/test_e2e --gtest_filter=Soak.*   (or ./dev soak 40)
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "e2e/ride_support.h"
#include "game/level/level_folder.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count of live heap bytes. GCC ships the runtime but not clang's
// header that declares it, so it is declared here.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace dl::test {
namespace {

// Bytes of heap in use (under the address sanitizer its own count, which leaves out the
// quarantine of freed blocks).
size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The process's peak resident memory, in MiB (VmHWM).
long peakResidentMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
  return -1;
}

int rounds() {
  const char* env = std::getenv("DIRTLINE_SOAK_ROUNDS");
  return env ? std::max(2, std::atoi(env)) : 2;
}

constexpr double kRideSeconds = 12;          // of game time per level and round
constexpr float kMaxDistance = 20000;        // m from the origin: the level limit
constexpr size_t kMaxHeapGrowth = 48 << 20;  // bytes from round 2 on, over round 1

class Soak : public GameRun {
 protected:
  void rideWithRandomInput(int mode, int level, std::mt19937& rng) {
    game::GameConstant::selectedMode = mode;
    engine().prefs().setInt(game::keys::kSelectedLevel.str(), level);
    engine().loadScene(game::kRideScene);
    ++rides_;
    static constexpr Key kKeys[] = {Key::UpArrow,    Key::DownArrow, Key::LeftArrow,
                                    Key::RightArrow, Key::Space,     Key::LeftShift};
    const int frames = static_cast<int>(kRideSeconds / kFrame);
    for (int f = 0; f < frames; ++f) {
      if (f % 20 == 0) {  // a new hand every third of a second
        for (Key k : kKeys)
          if (rng() % 3 == 0)
            engine().input().pressKey(k);
          else
            engine().input().releaseKey(k);
        if (rng() % 40 == 0)
          engine().input().pressKey(Key::G);
        else
          engine().input().releaseKey(Key::G);
      }
      engine().step(kFrame);
      ++frames_;
      if (game::BikeControl* b = bike()) {
        const Vec3 p = b->transform().position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            << "mode " << mode << " level " << level << " frame " << f;
        ASSERT_LT(glm::length(p), kMaxDistance)
            << "runaway bike: mode " << mode << " level " << level << " frame " << f;
      }
    }
  }
  long rides_ = 0, frames_ = 0;
};

TEST_F(Soak, RandomRidesOfEveryLevelStayFiniteAndDoNotGrow) {
  game::LevelFolder folder = game::loadLevelFolder(game::defaultLevelFolder());
  ASSERT_FALSE(folder.levels.empty());
  startRide(0, 1, false);  // registers the scenes
  std::mt19937 rng(20261223);
  size_t firstRound = 0, worst = 0;
  const int n = rounds();
  for (int round = 0; round < n; ++round) {
    for (const game::LevelFile& l : folder.levels) {
      rideWithRandomInput(static_cast<int>(l.mode), l.level, rng);
      if (HasFatalFailure()) return;
    }
    const size_t heap = liveHeapBytes();
    if (round == 0) firstRound = heap;
    worst = std::max(worst, heap);
    if (round > 0) {
      EXPECT_LT(heap, firstRound + kMaxHeapGrowth)
          << "live heap grew from " << (firstRound >> 20) << " MiB to " << (heap >> 20)
          << " MiB by round " << round + 1;
    }
  }
  std::printf(
      "soak: %d rounds, %ld rides, %ld frames; live heap %zu MiB after the first round, "
      "at most %zu MiB; peak resident %ld MiB\n",
      n, rides_, frames_, firstRound >> 20, worst >> 20, peakResidentMiB());
}

}  // namespace
}  // namespace dl::test
