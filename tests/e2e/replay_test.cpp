// Recorded rides played back in another process of the program: the same state at the end,
// a changed input a changed end, and bad recordings refused with one line.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/ride_support.h"
#include "game/autopilot/autopilot.h"
#include "game/gameplay/ride_recording.h"
#include "game/scenes/ghost_rider.h"
#include "game/scenes/replay_shelf.h"

namespace dl::test {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

fs::path scratch(const std::string& name) {
  fs::path dir =
      fs::temp_directory_path() / ("dirtline-replay-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The program with `args` (paths of our own scratch folders, no spaces), its output kept.
ProgramRun program(const std::string& args, const fs::path& dir) {
  const fs::path out = dir / "out.txt", err = dir / "err.txt";
  const std::string command = std::string(DIRTLINE_BINARY_DIR "/src/dirtline ") + args + " >" +
                              out.string() + " 2>" + err.string();
  ProgramRun r;
  const int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

game::RideTape readTape(const fs::path& file) {
  std::string why;
  auto tape = game::readTapeFile(file, why);
  EXPECT_TRUE(tape) << why;
  return tape.value_or(game::RideTape{});
}

// Replays `file` in a process of its own; expects it to end in `hash`.
void expectReplayEndsIn(const fs::path& file, uint64_t hash, const fs::path& dir) {
  ProgramRun r = program("--headless --replay " + file.string(), dir);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("replay: state " + hexHash(hash) + ", recorded " + hexHash(hash) + ": same"),
            std::string::npos)
      << r.out;
}

TEST(ReplayAcrossProcesses, AutopilotRidesEndInTheirRecordedState) {
  struct Case {
    int mode, level;
  };
  for (Case c : {Case{0, 1}, Case{1, 3}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    const fs::path dir = scratch("ride" + std::to_string(c.mode) + std::to_string(c.level));
    ProgramRun ride = program("--headless --autoplay --ride " + std::to_string(c.mode) + " " +
                                  std::to_string(c.level) + " --data-dir " + dir.string(),
                              dir);
    ASSERT_EQ(ride.status, 0) << ride.out << ride.err;
    const fs::path last = dir / "replays" / "last.ride";
    game::RideTape tape = readTape(last);
    EXPECT_EQ(tape.header.end, game::TapeEnd::Completed);
    EXPECT_EQ(tape.header.mode, c.mode);
    EXPECT_EQ(tape.header.level, c.level);
    EXPECT_GT(tape.header.time, 0);
    EXPECT_TRUE(
        fs::exists(dir / "replays" /
                   ("best-" + std::to_string(c.mode) + "-" + std::to_string(c.level) + "-0.ride")))
        << "a first finish is the level's best run";
    expectReplayEndsIn(last, tape.header.finalHash, dir);
    // A minute of riding takes well under 16 KB.
    const double perMinute =
        double(fs::file_size(last)) * 3600.0 / double(std::max<size_t>(tape.frames.size(), 1));
    EXPECT_LT(perMinute, 16.0 * 1024) << tape.frames.size() << " frames";
    fs::remove_all(dir);
  }
}

TEST(ReplayAcrossProcesses, AOneBitChangeOfAnInputChangesTheEnd) {
  const fs::path dir = scratch("bit");
  ASSERT_EQ(program("--headless --autoplay --ride 0 1 --data-dir " + dir.string(), dir).status, 0);
  game::RideTape tape = readTape(dir / "replays" / "last.ride");
  ASSERT_GT(tape.frames.size(), 1000u);
  // The reset key (bit 11 of the tape's keys) going down in one frame in the middle of the
  // ride: read in every frame step, it puts the bike back on its wheels. (A throttle bit of a
  // frame without a fixed step would change nothing: the bike reads the throttle there.)
  ASSERT_EQ(game::tapeKey(11), Key::G);
  tape.frames[tape.frames.size() / 2].down ^= 1u << 11;
  const fs::path changed = dir / "changed.ride";
  ASSERT_TRUE(game::writeFileWhole(changed, game::encodeTape(tape)));
  ProgramRun r = program("--headless --replay " + changed.string(), dir);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find(": differs"), std::string::npos) << r.out;
  fs::remove_all(dir);
}

TEST(ReplayAcrossProcesses, DamagedForgedAndForeignRecordingsAreRefusedInOneLine) {
  const fs::path dir = scratch("bad");
  ASSERT_EQ(program("--headless --autoplay --ride 0 1 --data-dir " + dir.string(), dir).status, 0);
  const std::string good = slurp(dir / "replays" / "last.ride");
  game::RideTape tape = readTape(dir / "replays" / "last.ride");
  game::RideTape foreign = tape;
  foreign.header.build = "another-build";
  game::RideTape otherLevel = tape;
  otherLevel.header.levelHash ^= 1;
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x10;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "damaged"},
      {"flipped", flipped, "damaged"},
      {"text", "hello, this is not a ride\n", "not a ride recording"},
      {"oversized", good + std::string(game::kTapeMaxBytes, 'x'), "too large"},
      {"foreign", game::encodeTape(foreign), "recorded by build another-build"},
      {"otherLevel", game::encodeTape(otherLevel), "differs from the one ridden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / (std::string(c.name) + ".ride");
    std::ofstream(file, std::ios::binary) << c.bytes;
    ProgramRun r = program("--headless --replay " + file.string(), dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot replay"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  fs::remove_all(dir);
}

using RecordedRide = GameRun;

// A ride with a pause and a revive recorded here, played back by the program.
TEST_F(RecordedRide, APauseAndAReviveReplayInAnotherProcess) {
  const fs::path dir = scratch("revive");
  useTestAds(AdViewer::Watch);
  startRideWith(0, 1, game::autopilotRider(/*acceptVideos=*/true));
  ASSERT_TRUE(runUntil([&] { return controller()->controls->activeSelf(); }, 30.0));
  runUntil([] { return false; }, 3.0);
  // A pause, held a second, by the buttons.
  auto click = [&](const std::string& path) {
    GameObject* o = engine().find(path);
    ASSERT_NE(o, nullptr) << path;
    o->getComponent<Button>()->click();
  };
  click("Pause");
  runUntil([] { return false; }, 1.0);
  click("RideCanvas/PauseDialog/Panel/Resume");
  runUntil([] { return false; }, 1.0);
  // Another window takes the keyboard for a moment: that pause is on the tape too.
  engine().device().setAppFocused(false);
  engine().step(kFrame);
  engine().device().setAppFocused(true);
  ASSERT_TRUE(active("RideCanvas/PauseDialog"));
  runUntil([] { return false; }, 0.5);
  click("RideCanvas/PauseDialog/Panel/Resume");
  // Too slow to clear the jump: it drops into the catch zone and takes the revive video.
  auto* pilot = engine().findObjectOfType<game::Autopilot>();
  const auto line = pilot->centerLine;
  const auto settings = pilot->settings;
  pilot->settings.targetSpeed = 20.0f;
  for (auto& point : pilot->centerLine)
    point = {point.position, false, 0.0f};
  ASSERT_TRUE(runUntil([&] { return active("RideCanvas/ReviveOffer"); }, 200.0));
  ASSERT_TRUE(runUntil([&] { return !active("RideCanvas/ReviveOffer"); }, 15.0));
  EXPECT_EQ(game::GameConstant::respawnCount, 2);
  pilot->centerLine = line;
  pilot->settings = settings;
  ASSERT_TRUE(runUntil([&] { return active("RideCanvas/LevelComplete"); }, 200.0));

  const auto& tape = engine().system<game::RideRecorder>().lastTape();
  ASSERT_TRUE(tape);
  int rewards = 0, clicks = 0;
  for (const game::TapeEvent& e : tape->events) {
    rewards += e.kind == game::TapeEventKind::Reward;
    clicks += e.kind == game::TapeEventKind::Click;
  }
  EXPECT_EQ(rewards, 2) << "the boost offer's and the revive's rewards";
  EXPECT_GE(clicks, 6) << "boost offer, ready, pause, resume, the window's pause, resume, revive";
  const fs::path file = dir / "revive.ride";
  ASSERT_TRUE(game::writeFileWhole(file, game::encodeTape(*tape)));
  expectReplayEndsIn(file, tape->header.finalHash, dir);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dl::test

namespace dl::test {
namespace {

// The ghost of a kept best run rides beside the autopilot: the ride ends in the same state as
// the one without it.
TEST(GhostRide, AGhostChangesNothingOfTheRide) {
  const fs::path dir = scratch("ghost");
  auto rideHash = [&](bool expectGhost) {
    GameRunProbe run;
    bool ghost = false;
    const uint64_t hash = run.hashAtEnd(0, 1, dir, ghost);
    EXPECT_EQ(ghost, expectGhost);
    return hash;
  };
  const uint64_t without = rideHash(false);
  ASSERT_TRUE(fs::exists(dir / "best-0-1-0.track"));
  const uint64_t with = rideHash(true);
  EXPECT_EQ(with, without);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dl::test

namespace dl::test {
namespace {

// The ghost stands out in the open and fades where it would cover the player's bike: a ride
// that stays at the start while the best run's ghost sets off from under the bike and away.
class GhostLook : public GameRun {};

TEST_F(GhostLook, TheGhostFadesOnlyWhereItCoversThePlayersBike) {
  const fs::path dir = scratch("ghost-look");
  {
    GameRunProbe best;
    bool ghost = false;
    best.hashAtEnd(0, 1, dir, ghost);
  }
  replaysDir = dir;
  startRide(0, 1, false);
  answerStartDialogs();
  auto* ghost = engine().findObjectOfType<game::GhostRider>();
  ASSERT_TRUE(ghost && ghost->tint);
  ASSERT_TRUE(runUntil([&] { return active("Ghost"); }, 5.0));
  EXPECT_LT(ghost->tint->color.a, 0.3f) << "over the bike at the start";
  runUntil([] { return false; }, 4.0);
  ASSERT_TRUE(active("Ghost"));
  EXPECT_FLOAT_EQ(ghost->tint->color.a, game::GhostRider::kAlpha) << "well ahead of the bike";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dl::test
