// Whole rides of the shipped levels, headless, on an exact clock.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "e2e/ride_support.h"
#include "engine/render/camera.h"
#include "engine/ui/widgets.h"
#include "game/autopilot/autopilot.h"
#include "game/bike/bike_animation.h"
#include "game/level/level_folder.h"
#include "game/ui/star_fx_controller.h"

namespace dl::test {
namespace {

using Ride = GameRun;

TEST_F(Ride, AutopilotCompletesTheFirstRacingLevelOnTheFirstAttempt) {
  engine().prefs().setInt(game::keys::kTotalCoins.str(), 300);
  startRide(0, 1, true);
  ASSERT_TRUE(runUntil([&] { return active("RideCanvas/LevelComplete"); }, 150.0))
      << "the autopilot did not reach the finish";
  // Let the count-up and the stars finish.
  runUntil([] { return false; }, 4.0);
  game::GamePlayScript_Handler* c = controller();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->WinText->activeInHierarchy());
  EXPECT_EQ(c->noOfAtemts->text, "1st Attempt!!");
  EXPECT_EQ(game::starFxController::myStarFxController->ea, 3);
  EXPECT_EQ(engine().prefs().getInt(game::keys::kTotalCoins.str(), 0), 2300);
  EXPECT_EQ(c->Coins->text, "2300");
  EXPECT_TRUE(game::GameConstant::GetLevelStatus(0, 1));
  EXPECT_FALSE(active("RideCanvas/FailDialog"));
}

TEST_F(Ride, FallingIntoTheGapAndDecliningTheReviveFailsWithoutProgress) {
  startRide(0, 1, true);
  // Too slow to clear the jump (no boosts, no speed hints): it drops into the catch zone below.
  auto* pilot = engine().findObjectOfType<game::Autopilot>();
  ASSERT_NE(pilot, nullptr);
  pilot->settings.targetSpeed = 20.0f;
  for (auto& point : pilot->centerLine)
    point = {point.position, false, 0.0f};
  ASSERT_TRUE(runUntil([&] { return active("RideCanvas/ReviveOffer"); }, 200.0))
      << "the bike was never caught";
  runScript(
      "expect active RideCanvas/ReviveOffer\n"
      "click RideCanvas/ReviveOffer/Panel/Decline\n"
      "wait frames 2\n"
      "expect active RideCanvas/FailDialog\n"
      "expect inactive RideCanvas/ReviveOffer\n");
  runUntil([&] { return scriptDone(); }, 5.0);
  EXPECT_TRUE(scriptFailures().empty()) << scriptFailures()[0].message;
  EXPECT_FALSE(game::GameConstant::GetLevelStatus(0, 1));
  EXPECT_FALSE(engine().prefs().hasKey("LEVEL_STATUS_0_1"));
}

TEST_F(Ride, PausingForFiveSecondsThenResumingRidesOn) {
  startRide(0, 1, true);
  runUntil([] { return false; }, 14.0);  // past the countdown, riding
  float before = bike()->transform().position().z;
  runScript(
      "click RideCanvas/Controls/Extras/Pause\n"
      "wait real 5\n"
      "expect active RideCanvas/PauseDialog\n"
      "click RideCanvas/PauseDialog/Panel/Resume\n"
      "wait real 3\n"
      "expect inactive RideCanvas/PauseDialog\n");
  // The pause button sits in a group that is shown once the objective is acknowledged.
  ASSERT_TRUE(active("RideCanvas/Controls/Extras/Pause"));
  runUntil([&] { return scriptDone(); }, 20.0);
  EXPECT_TRUE(scriptFailures().empty()) << scriptFailures()[0].message;
  EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.0f);
  EXPECT_GT(bike()->transform().position().z, before + 20.0f) << "the ride did not go on";
}

TEST_F(Ride, TheProClockRunsOutOnARiderWhoOnlyBrakesAndOffersExtraTime) {
  startRide(2, 1, false);
  runScript(
      "wait active RideCanvas/BoostOffer\n"
      "click RideCanvas/BoostOffer/Panel/Decline\n"
      "wait active RideCanvas/ObjectiveDialog\n"
      "click RideCanvas/ObjectiveDialog/Panel/Ok\n"
      "key down space\n"  // the brake, held: Down would reverse over the level's edge
      "wait active RideCanvas/TimeOffer 200\n"
      "expect text RideCanvas/ClockPanel/Clock \"0 : 00\"\n"
      "expect inactive RideCanvas/FailDialog\n"
      "click RideCanvas/TimeOffer/Panel/Decline\n"
      "wait frames 2\n"
      "expect active RideCanvas/TimeOverDialog\n");
  runUntil([&] { return scriptDone(); }, 220.0);
  ASSERT_TRUE(scriptDone());
  EXPECT_TRUE(scriptFailures().empty()) << scriptFailures()[0].message;
  EXPECT_FALSE(controller()->IsGameStarted);
}

TEST_F(Ride, TwoRunsWithTheSameInputEndInTheSameState) {
  auto ride = [] {
    GameRunProbe probe;
    return probe.hashAfter(0, 1, 40.0);
  };
  uint64_t a = ride(), b = ride();
  EXPECT_EQ(a, b);
  EXPECT_NE(a, 0u);
}

// Two runs in one process can agree and still both differ from yesterday's: this one compares
// with a hash recorded in the repository. When the ride changes on purpose (physics, tuning, the
// autopilot, a level), write the new value into the file in a commit that says why.
TEST_F(Ride, RacingLevelOneUnderTheAutopilotEndsInTheRecordedState) {
  std::ifstream in(DIRTLINE_SOURCE_DIR "/tests/e2e/recorded_state_hash.txt");
  std::string line, recorded;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') recorded = line;
  ASSERT_FALSE(recorded.empty()) << "tests/e2e/recorded_state_hash.txt holds no hash";
  GameRunProbe probe;
  EXPECT_EQ(hexHash(probe.hashAfter(0, 1, 40.0)), recorded)
      << "the ride changed; if that is on purpose, record the new hash";
}

}  // namespace
}  // namespace dl::test

namespace dl::test {
namespace {

// Every shipped level can be finished by a rider who never needs a revive, and rides well on
// the way: no spinning on landings, never ridden backwards, no jumps of the view.
class EveryLevel : public GameRun, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(EveryLevel, TheAutopilotReachesTheFinishRidingWell) {
  auto [mode, level] = GetParam();
  startRide(mode, level, true);
  float peakYaw = 0.0f, peakAirYaw = 0.0f, backwardSeconds = 0.0f, fovJump = 0.0f, lastFov = -1.0f;
  bool thrown = false;
  auto sample = [&] {
    game::BikeControl* b = bike();
    game::GamePlayScript_Handler* c = controller();
    if (!b || !c || !b->myRigidbody) return;
    // Thrown while riding for the finish (what happens past the end volume is no ride).
    thrown = thrown || (b->crash && c->IsGameStarted);
    if (Camera* cam = c->mainCamera ? c->mainCamera->getComponent<Camera>() : nullptr) {
      if (lastFov >= 0.0f) fovJump = std::max(fovJump, std::fabs(cam->fieldOfView - lastFov));
      lastFov = cam->fieldOfView;
    }
    if (b->crash || b->myRigidbody->isKinematic()) return;
    const Vec3 up = b->transform().up();
    const float yaw = std::fabs(glm::dot(b->myRigidbody->angularVelocity(), up));
    peakYaw = std::max(peakYaw, yaw);
    if (!b->wheels[0].collider->isGrounded() && !b->wheels[1].collider->isGrounded())
      peakAirYaw = std::max(peakAirYaw, yaw);
    Vec3 v = b->myRigidbody->velocity(), f = b->transform().forward();
    v.y = f.y = 0.0f;
    // Moving at a walking pace or more, with the bike pointing more than 120° off its path.
    if (glm::length(v) > 2.0f && glm::length(f) > 0.1f &&
        glm::dot(glm::normalize(v), glm::normalize(f)) < -0.5f)
      backwardSeconds += kFrame;
  };
  const bool finished = runUntil(
      [&] {
        sample();
        return active("RideCanvas/LevelComplete");
      },
      200.0);
  std::printf(
      "[figure] mode %d level %d: finished %d, peak yaw %.2f rad/s (in flight %.2f), backward "
      "%.2f s, largest view change %.2f deg\n",
      mode, level, finished ? 1 : 0, peakYaw, peakAirYaw, backwardSeconds, fovJump);
  EXPECT_TRUE(finished) << "mode " << mode << " level " << level
                        << (active("RideCanvas/ReviveOffer") ? ": caught in a gap" : "");
  // A level is a ride worth its card: racing levels 45 to 90 s, mega-ramp levels 30 to 60 s,
  // and the pro level's clock is beaten by a clean ride (with its time pickups).
  if (finished) {
    const double ridden = controller()->ridingTime;
    std::printf("[figure] mode %d level %d: riding time %.1f s\n", mode, level, ridden);
    if (mode == 0) {
      EXPECT_GE(ridden, 45.0);
      EXPECT_LE(ridden, 90.0);
    } else if (mode == 1) {
      EXPECT_GE(ridden, 30.0);
      EXPECT_LE(ridden, 60.0);
    } else {
      const float left = controller()->totalTime;
      std::printf("[figure] pro level %d: %.1f s left on the clock\n", level, left);
      // Room for a clean ride less exact than the autopilot's, and none for dawdling.
      EXPECT_GE(left, 8.0f) << "a clean ride only just beats the clock";
      EXPECT_LT(left, 20.0f) << "a clock this loose is beaten with a crash or two";
    }
  }
  EXPECT_LT(peakYaw, 5.0f) << "rad/s";
  EXPECT_FLOAT_EQ(backwardSeconds, 0.0f) << "s ridden backwards";
  EXPECT_LE(fovJump, 3.0f) << "degrees of field of view in one frame";
  runUntil([] { return false; }, 4.0);  // the count-up and the stars
  ASSERT_NE(controller(), nullptr);
  EXPECT_EQ(controller()->noOfAtemts->text, "1st Attempt!!");
  // The rider rode it all on the bike, and sits on it at the end.
  EXPECT_FALSE(thrown);
  const game::BikeAnimation* rider = engine().findObjectOfType<game::BikeAnimation>();
  ASSERT_NE(rider, nullptr);
  EXPECT_FALSE(rider->thrown());
  ASSERT_TRUE(rider->player);
  EXPECT_EQ(rider->player->transform().parent(), &bike()->bikeSetting.MainBody->transform());
}

// A short straight whose ground ends 35 m past the complete line: a bike still at full speed
// when it crosses the line rolls out over the level's edge before the finish has played.
TEST_F(Ride, RollingOutOverTheEdgeAfterTheFinishStillCompletes) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "dirtline_short_runout_level";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "race_1.json") << R"({ "mode": 0, "level": 1,
    "start": { "position": [0, 0.6, 0] },
    "ground": [ { "from": [0, 0, -10], "to": [0, 0, 120], "width": 20 } ],
    "triggers": [ { "tag": "FinishTrigger", "position": [0, 3, 70], "size": [20, 6, 2] },
                  { "tag": "Levelcomplete", "position": [0, 3, 85], "size": [20, 8, 3] } ],
    "path": [ [0, 0, 0], [0, 0, 110] ] })";
  startRide(0, 1, true, dir);
  bool caught = false;
  const bool ended = runUntil(
      [&] {
        caught = caught || active("RideCanvas/ReviveOffer");
        return active("RideCanvas/LevelComplete") || active("RideCanvas/FailDialog");
      },
      60.0);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(ended);
  ASSERT_NE(bike(), nullptr);
  EXPECT_GT(bike()->transform().position().z, 120.0f) << "the bike did not leave the level";
  EXPECT_TRUE(active("RideCanvas/LevelComplete"));
  EXPECT_FALSE(caught) << "a revive was offered after the finish";
  EXPECT_TRUE(game::GameConstant::GetLevelStatus(0, 1));
}

// The table is the level folder itself, so a level added to assets/levels is ridden too.
std::vector<std::pair<int, int>> shippedLevels() {
  std::vector<std::pair<int, int>> found;
  for (const game::LevelFile& file : game::loadLevelFolder(game::defaultLevelFolder()).levels)
    found.emplace_back(static_cast<int>(file.mode), file.level);
  return found;
}

TEST(ShippedLevelFolder, HoldsEveryLevelOfEveryMode) {
  // Guards the table above against an empty or unreadable folder, which would ride nothing.
  auto levels = shippedLevels();
  EXPECT_GE(levels.size(), 11u);
  for (int mode : {0, 1, 2})
    EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [&](auto l) { return l.first == mode; }))
        << "no level of mode " << mode;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, EveryLevel, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) {
                           return "mode" + std::to_string(info.param.first) + "_level" +
                                  std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace dl::test
