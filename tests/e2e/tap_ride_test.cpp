// Levels ridden by keys alone, the way a person plays on a keyboard: a small rider on the test's
// side looks at what the game shows (the speed, where the road ahead goes, the speed hints along
// it) and presses and releases the real keys: the gas held, the brake dabbed, the steering in
// taps of 0.1 to 0.4 s, reacting 15 times a second. It follows the ride rather than a timed
// script, so it keeps finishing when the handling or the start-up timing moves.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/ride_support.h"
#include "engine/core/input.h"
#include "engine/math/mathf.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/dialog_answerer.h"
#include "game/gameplay/ride_recording.h"
#include "game/scenes/replay_shelf.h"

namespace dl::test {
namespace {

// What the rider saw of its taps: how soon the heading answered each one.
struct TapLog {
  int taps = 0;
  double slowestResponse = 0.0;  // s from a press until the heading answered it
  int unanswered = 0;            // taps whose heading never moved that far while held or after
};

class KeyRider : public Component {
 public:
  static constexpr double kReaction = 1.0 / 15.0;  // s of real time between looks
  Ref<game::BikeControl> bike;
  Ref<game::Autopilot> line;  // only its look at the road ahead; it never rides
  TapLog* log = nullptr;

 protected:
  void frameStep() override {
    game::BikeControl* b = bike.get();
    game::Autopilot* road = line.get();
    if (!b || !road) return;
    Input& in = engine().input();
    const double now = engine().time().realtimeSinceStartup();
    const float heading = headingOf(*b);
    watchTap(now, heading);
    if (tapKey_ != Key::None && now >= tapEnd_) {
      in.releaseKey(tapKey_);
      tapKey_ = Key::None;
    }
    if (now < nextLook_) return;
    nextLook_ = now + kReaction;

    // The speed: gas unless over the hint for this stretch, the brake well over it.
    const Vec3 pos = b->transform().position();
    const Vec3 target = road->pointAhead(pos, 6.0f + 0.12f * b->speed);
    const game::CenterLinePoint& seg = road->centerLine[road->segment()];
    const float limit = seg.maxSpeed > 0 ? seg.maxSpeed : 1000.0f;
    setKey(in, Key::UpArrow, b->speed < limit);
    setKey(in, Key::DownArrow, b->speed > limit + 10.0f && !b->Backward);

    // The steering: a tap toward the road ahead, longer the further off the bike points.
    if (tapKey_ != Key::None) return;
    Vec3 to = target - pos;
    to.y = 0.0f;
    if (glm::length(to) < 1e-3f) return;
    const float wanted = glm::degrees(std::atan2(to.x, to.z));
    const float error = Mathf::DeltaAngle(heading, wanted);  // > 0: the road bends right
    if (std::fabs(error) < 3.0f) return;
    tapKey_ = error > 0.0f ? Key::RightArrow : Key::LeftArrow;
    tapEnd_ = now + std::clamp(0.1 + std::fabs(error) / 60.0 * 0.3, 0.1, 0.4);
    in.pressKey(tapKey_);
    tapFrom_ = heading;
    tapYaw_ = yawRate();
    tapSide_ = error > 0.0f ? 1.0f : -1.0f;
    tapStart_ = now;
    // The response counts at pace with both wheels down (a crawl turns slowly, and the bar
    // turns nothing in the air).
    watching_ = b->speed > 20.0f && b->wheels[0].collider->isGrounded() &&
                b->wheels[1].collider->isGrounded();
    if (log && watching_) ++log->taps;
  }

 private:
  static float headingOf(const game::BikeControl& b) {
    const Vec3 f = b.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  float yawRate() const { return bike->myRigidbody->angularVelocity().y; }  // rad/s, > 0 right
  static void setKey(Input& in, Key key, bool down) {
    if (down && !in.key(key)) in.pressKey(key);
    if (!down && in.key(key)) in.releaseKey(key);
  }
  // The heading answers a tap when it has moved 0.5 degrees its way, or when its rate of turn
  // has swung 0.1 rad/s its way (a bike still turning the other way first stops doing so).
  void watchTap(double now, float heading) {
    if (!watching_ || !log) return;
    const float swing = tapSide_ * (yawRate() - tapYaw_);
    if (tapSide_ * Mathf::DeltaAngle(tapFrom_, heading) >= 0.5f || swing >= 0.1f) {
      log->slowestResponse = std::max(log->slowestResponse, now - tapStart_);
      watching_ = false;
    } else if (now - tapStart_ > 1.0) {
      ++log->unanswered;
      watching_ = false;
    }
  }

  double nextLook_ = 0.0, tapEnd_ = 0.0, tapStart_ = 0.0;
  Key tapKey_ = Key::None;
  float tapFrom_ = 0.0f, tapSide_ = 0.0f, tapYaw_ = 0.0f;
  bool watching_ = false;
};

game::RideRider keyRider(TapLog& log) {
  return [&log](Engine& e, game::BikeControl& bike,
                const std::vector<game::CenterLinePoint>& centerLine) {
    GameObject& o = e.createObject("KeyRider");
    auto& road = o.addComponent<game::Autopilot>();
    road.centerLine = centerLine;
    road.setEnabled(false);
    auto& rider = o.addComponent<KeyRider>();
    rider.bike = bike;
    rider.line = road;
    rider.log = &log;
    o.addComponent<game::DialogAnswerer>();
  };
}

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
      "%d unanswered\n",
      mode, level, finished ? 1 : 0, log.taps, log.slowestResponse, log.unanswered);
  EXPECT_TRUE(finished) << "the ride was not completed\n" << trace;
  EXPECT_FALSE(active("RideCanvas/FailDialog"));
  EXPECT_TRUE(game::GameConstant::GetLevelStatus(mode, level));
  // Every tap at pace on the ground turned the heading its way within 0.15 s.
  EXPECT_GE(log.taps, 3);
  EXPECT_LE(log.slowestResponse, 0.15 + 1e-6);
  EXPECT_EQ(log.unanswered, 0);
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
