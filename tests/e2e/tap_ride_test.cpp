// Levels ridden by keys alone by the test's key rider (key_rider.h), headless on an exact clock,
// and a key ride recorded and played back by the program.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/key_rider.h"
#include "e2e/ride_support.h"
#include "game/gameplay/ride_recording.h"
#include "game/scenes/replay_shelf.h"

namespace dl::test {
namespace {

class KeyRide : public GameRun, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(KeyRide, TapsOfTheRealKeysFinishTheLevel) {
  auto [mode, level] = GetParam();
  TapLog log;
  startRideWith(mode, level, keyRider(log));
  std::string trace;
  double nextSample = 0;
  const bool finished = runUntil(
      [&] {
        const double t = engine().time().realtimeSinceStartup();
        if (t >= nextSample && bike()) {
          const Vec3 p = bike()->transform().position();
          char line[96];
          std::snprintf(line, sizeof line, "t %.0f s: x %.1f y %.1f z %.1f speed %.0f\n", t, p.x,
                        p.y, p.z, bike()->speed);
          trace += line;
          nextSample = t + 2.0;
        }
        return active("RideCanvas/LevelComplete");
      },
      200.0);
  std::printf(
      "[figure] mode %d level %d by keys: finished %d, %d taps, slowest response %.2f s, "
      "%d unanswered, the road 25 m ahead at most %.2f of the half width off the picture's "
      "middle\n",
      mode, level, finished ? 1 : 0, log.taps, log.slowestResponse, log.unanswered,
      log.aheadAcross);
  EXPECT_TRUE(finished) << "the ride was not completed\n" << trace;
  EXPECT_FALSE(active("RideCanvas/FailDialog"));
  EXPECT_TRUE(game::GameConstant::GetLevelStatus(mode, level));
  // Every tap at pace on the ground turned the heading its way within 0.15 s.
  EXPECT_GE(log.taps, 3);
  EXPECT_LE(log.slowestResponse, 0.15 + 1e-6);
  EXPECT_EQ(log.unanswered, 0);
  // Through every bend the follow view keeps the road ahead well inside the picture.
  EXPECT_LT(log.aheadAcross, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(RacingAndMegaRamp, KeyRide,
                         ::testing::Values(std::pair{0, 1}, std::pair{0, 2}, std::pair{0, 3},
                                           std::pair{1, 1}),
                         [](const auto& info) {
                           return "mode" + std::to_string(info.param.first) + "_level" +
                                  std::to_string(info.param.second);
                         });

// A ride by the keys alone, recorded, then played back by the program in a process of its own:
// it ends in the state the ride ended in. The recording holds key presses only (no analogue
// axis), so the keys' own path through the input really drives the playback.
class KeyRideReplay : public GameRun {};

TEST_F(KeyRideReplay, ARecordedKeyRideReplaysToItsStateInAnotherProcess) {
  TapLog log;
  startRideWith(0, 1, keyRider(log));
  ASSERT_TRUE(runUntil([&] { return active("RideCanvas/LevelComplete"); }, 200.0));
  const auto& tape = engine().system<game::RideRecorder>().lastTape();
  ASSERT_TRUE(tape);
  EXPECT_EQ(tape->header.end, game::TapeEnd::Completed);
  int steers = 0;
  for (const game::TapeFrame& f : tape->frames) {
    EXPECT_EQ(f.verticalBits, 0u);
    EXPECT_EQ(f.horizontalBits, 0u);
    steers += ((f.down >> 2) & 3u) != 0;  // left or right went down
  }
  EXPECT_GE(steers, 3);

  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("dirtline-keyride-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "keys.ride", out = dir / "out.txt";
  ASSERT_TRUE(game::writeFileWhole(file, game::encodeTape(*tape)));
  const std::string command =
      std::string(DIRTLINE_BINARY_DIR "/src/dirtline --headless --replay ") + file.string() + " >" +
      out.string() + " 2>&1";
  const int raw = std::system(command.c_str());
  std::ifstream in(out);
  const std::string said{std::istreambuf_iterator<char>(in), {}};
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << said;
  const std::string hash = hexHash(tape->header.finalHash);
  EXPECT_NE(said.find("replay: state " + hash + ", recorded " + hash + ": same"), std::string::npos)
      << said;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dl::test
