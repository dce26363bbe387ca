// The edge of the world on the shipped levels: a bike ridden over the level's edge is caught
// and offered a revive, and declining fails the ride with "You left the track" (the rider never
// came off); guard rails hold a bike ridden into them.
#include "e2e/ride_support.h"
#include "engine/math/rotation.h"
#include "engine/physics/rigid_body.h"

namespace dl::test {
namespace {

struct WorldEdge : GameRun {
  // Answers the ready dialog and rides past the countdown.
  void startRiding(int mode, int level) {
    startRide(mode, level, false);
    answerStartDialogs();
  }
  // Puts the bike at `at` heading `yaw` and sends it off at `speed` m/s with the throttle held.
  void launch(Vec3 at, float yaw, float speed) {
    RigidBody* body = bike()->getComponent<RigidBody>();
    body->setKinematic(true);
    // Held a few frames, as a revive does, so every pending turn of the bike is done with.
    for (int i = 0; i < 6; ++i) {
      body->movePosition(at);
      body->moveRotation(Euler(0, yaw, 0));
      engine().step(kFrame);
    }
    body->setKinematic(false);
    body->setVelocity(Euler(0, yaw, 0) * Vec3(0, 0, speed));
    engine().input().pressKey(Key::UpArrow);
  }
};

struct EdgeCase {
  const char* name;
  int mode, level;
  Vec3 at;  // 10 m inside the edge
  float yaw;
};

struct OverTheEdge : WorldEdge, ::testing::WithParamInterface<EdgeCase> {};

TEST_P(OverTheEdge, IsCaughtWithinThreeSecondsAndDecliningFails) {
  const EdgeCase& c = GetParam();
  startRiding(c.mode, c.level);
  launch(c.at, c.yaw, 12.0f);
  double t0 = engine().time().realtimeSinceStartup();
  ASSERT_TRUE(runUntil([&] { return active("RideCanvas/ReviveOffer"); }, 5.0))
      << "not caught; the bike is at " << bike()->transform().position().x << ", "
      << bike()->transform().position().y << ", " << bike()->transform().position().z;
  // 10 m at 12 m/s to the edge, then at most 3 s.
  EXPECT_LT(engine().time().realtimeSinceStartup() - t0, 10.0 / 12.0 + 3.0);
  EXPECT_TRUE(bike()->getComponent<RigidBody>()->isKinematic()) << "held where it was caught";
  EXPECT_FALSE(controller()->IsGameStarted);
  EXPECT_EQ(controller()->reviveTitle->text, "OFF THE TRACK!");
  runScript(
      "click RideCanvas/ReviveOffer/Panel/Decline\n"
      "wait frames 2\n"
      "expect active RideCanvas/FailDialog\n");
  runUntil([&] { return scriptDone(); }, 2.0);
  EXPECT_TRUE(scriptFailures().empty()) << scriptFailures()[0].message;
  EXPECT_EQ(controller()->failMessage->text, "You left the track.");
}

INSTANTIATE_TEST_SUITE_P(Levels, OverTheEdge,
                         ::testing::Values(EdgeCase{"Racing1West", 0, 1, {-235, 0.6f, 100}, -90},
                                           EdgeCase{"Racing1East", 0, 1, {345, 0.6f, 300}, 90},
                                           EdgeCase{"Pro1FarEnd", 2, 1, {-100, 0.6f, 1160}, 0},
                                           EdgeCase{"MegaRamp3East", 1, 3, {290, 0.6f, 400}, 90}),
                         [](const ::testing::TestParamInfo<EdgeCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(WorldEdge, AThrownBikeResetPausedAndResumedIsCaughtWhicheverPartEntersFirst) {
  // Mega-ramp 4: short of the landing, the bike hits the far wall of the water gap and the
  // rider is thrown; a second later G sets the bike upright and throws it up, then a pause and
  // a resume. It comes down into the gap's catch zone front wheel first.
  startRiding(1, 4);
  launch({15.93f, 3, 227}, 0, 25);
  ASSERT_TRUE(runUntil([&] { return bike()->crash; }, 10.0)) << "never thrown";
  runUntil([] { return false; }, 1.0);
  engine().input().pressKey(Key::G);
  engine().step(kFrame);
  engine().input().releaseKey(Key::G);
  controller()->pause_game_play();
  runUntil([] { return false; }, 2.0);
  controller()->resume_game_play();
  ASSERT_TRUE(runUntil([&] { return active("RideCanvas/ReviveOffer"); }, 8.0))
      << "not caught; the bike is at " << bike()->transform().position().y << " m";
  EXPECT_GT(bike()->transform().position().y, -9.5f) << "caught in the gap's zone";
  EXPECT_TRUE(bike()->getComponent<RigidBody>()->isKinematic());
}

TEST_F(WorldEdge, TheFloorIsALastNetEvenForABikeItsTriggersNeverSaw) {
  startRiding(0, 1);
  // Put far under the floor in one move, so that no catch volume ever overlapped it.
  launch({0, -500, 100}, 0, 0);
  engine().input().releaseKey(Key::UpArrow);
  ASSERT_TRUE(runUntil([&] { return active("RideCanvas/ReviveOffer"); }, 1.0))
      << "falling for ever; the bike is at " << bike()->transform().position().y << " m";
  EXPECT_GT(bike()->transform().position().y, -520.0f);
  EXPECT_TRUE(bike()->getComponent<RigidBody>()->isKinematic()) << "held where it was caught";
  EXPECT_EQ(controller()->reviveTitle->text, "CRASHED!") << "a fall, not a ride off the edge";
  controller()->WatchVideoSkiped();
  EXPECT_EQ(controller()->failMessage->text, "You came off the bike.");
}

struct IntoTheRail : WorldEdge, ::testing::WithParamInterface<float> {};

TEST_P(IntoTheRail, HoldsTheBike) {
  // Racing 1's start straight has rails 6 m either side of its middle line (x = 0).
  const float side = GetParam();
  startRiding(0, 1);
  launch({side * 2.0f, 0.6f, 60.0f}, side * 60.0f, 15.0f);
  runUntil([] { return false; }, 4.0);
  Vec3 at = bike()->transform().position();
  EXPECT_LT(std::fabs(at.x), 6.0f) << "through the rail";
  EXPECT_GT(std::fabs(at.x), 3.0f) << "never reached the rail";
  EXPECT_FALSE(active("RideCanvas/ReviveOffer"));
}

INSTANTIATE_TEST_SUITE_P(BothSides, IntoTheRail, ::testing::Values(-1.0f, 1.0f),
                         [](const ::testing::TestParamInfo<float>& i) {
                           return std::string(i.param < 0 ? "Left" : "Right");
                         });

}  // namespace
}  // namespace dl::test
