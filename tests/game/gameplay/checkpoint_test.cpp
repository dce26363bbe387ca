// Catch zones, checkpoints, revive and breakable props.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "game/gameplay/check_point_respawn.h"
#include "game/gameplay/distructable.h"
#include "game/gameplay/get_check_point.h"
#include "ride_scene.h"

namespace game::test {
namespace {

// Builds a ride with a start point, a catch zone and two checkpoints, then drives the catch and
// revive cycle by calling the trigger handlers directly instead of moving the bike. A checkpoint
// passed by the bike becomes the zone's respawn position. A catch holds the bike and opens the
// revive offer, and a revive moves the bike there, counts one more attempt and lets go after a
// short hold. The zone that last caught the bike is reached through the static gcp, which the
// reward path depends on. The breakable prop tests have their own fixture.
struct CheckpointTest : RideFixture {
  CheckPoint_Respawn* zone = nullptr;
  dl::BoxCollider* zoneVolume = nullptr;
  dl::GameObject* startPoint = nullptr;
  std::vector<GetCheckPoint*> checkpoints;
  dl::GameObject* boostPickup = nullptr;

  void buildTrack(const RideOptions& o = {}) {
    build(o);
    engine.build([&](dl::Engine& e) {
      startPoint = &e.createObject("Start");
      startPoint->setTag("StartPoint");
      startPoint->transform().setPosition({0, 1, 0});
      dl::GameObject& z = e.createObject("CatchZone");
      z.transform().setPosition({0, -50, 0});
      zoneVolume = &z.addComponent<dl::BoxCollider>();
      zoneVolume->setTrigger(true);
      zone = &z.addComponent<CheckPoint_Respawn>();
      for (int i = 0; i < 2; ++i) {
        dl::GameObject& c = e.createObject("Checkpoint" + std::to_string(i));
        // The checkpoints stand at z 100 and 200, turned 30 and 60 degrees, so a revive at the
        // wrong one shows in both position and rotation.
        c.transform().setPositionAndRotation({0, 1, 100.0f * (i + 1)},
                                             dl::Euler({0, 30.0f * (i + 1), 0}));
        c.addComponent<dl::BoxCollider>().setTrigger(true);
        checkpoints.push_back(&c.addComponent<GetCheckPoint>());
      }
      boostPickup = &e.createObject("Boost");
    });
    // Long enough for the cut scene and the countdown to end, so tests start with a ride under way
    // and, in pro mode, with the clock running.
    stepRealSeconds(1.0 + 6.3 + 0.1);
  }
  dl::Collider& bikeCollider() { return *s.bike->getComponent<dl::Collider>(); }
  void pass(GetCheckPoint& c) { dl::ComponentCalls::triggerEnter(c, bikeCollider()); }
  void catchBike() { dl::ComponentCalls::triggerEnter(*zone, bikeCollider()); }
};

TEST_F(CheckpointTest, CaughtBikeHangsAndTheClockStops) {
  buildTrack({.mode = 2});
  ASSERT_TRUE(gph().IsGameStarted);
  EXPECT_EQ(CheckPoint_Respawn::gcp.get(), zone);
  // Until a checkpoint is passed, the respawn position is the object tagged StartPoint.
  EXPECT_EQ(zone->Respawn_Pos.get(), startPoint);
  catchBike();
  EXPECT_TRUE(s.bikeBody->isKinematic());
  EXPECT_TRUE(gph().WatchVideoDialogue_Revive->activeSelf());
  EXPECT_FALSE(gph().IsGameStarted);
  EXPECT_EQ(zone->caughtVehicle(), s.bike);
  EXPECT_TRUE(dl::logContains("Bike"));
  EXPECT_EQ(timeScale(), 1.0f) << "the world keeps running";
}

TEST_F(CheckpointTest, OnlyThePlayerIsCaught) {
  buildTrack();
  dl::GameObject* rock = nullptr;
  engine.build([&](dl::Engine& e) {
    rock = &e.createObject("Rock");
    rock->addComponent<dl::RigidBody>();
    rock->addComponent<dl::SphereCollider>();
  });
  // The rock has a body and a collider like the bike, so only the check for the player can turn it
  // away.
  dl::ComponentCalls::triggerEnter(*zone, *rock->getComponent<dl::Collider>());
  dl::ComponentCalls::triggerEnter(*checkpoints[1], *rock->getComponent<dl::Collider>());
  EXPECT_FALSE(rock->getComponent<dl::RigidBody>()->isKinematic());
  EXPECT_FALSE(gph().WatchVideoDialogue_Revive->activeSelf());
  EXPECT_EQ(zone->Respawn_Pos.get(), startPoint);
  EXPECT_FALSE(gph().positionSavedText->activeSelf());
}

TEST_F(CheckpointTest, ReviveBeforeAnyCheckpointGoesToTheStart) {
  buildTrack();
  catchBike();
  CheckPoint_Respawn::gcp->revive();
  EXPECT_VEC3_NEAR(s.bike->transform().position(), startPoint->transform().position(), 1e-4f);
  // The count stands for attempts and begins at 1, so a single revive makes it 2.
  EXPECT_EQ(GameConstant::respawnCount, 2);
}

TEST_F(CheckpointTest, ReviveAtTheLastCheckpointPassedWithItsOrientation) {
  buildTrack({.mode = 0});
  pass(*checkpoints[0]);
  EXPECT_TRUE(gph().positionSavedText->activeSelf());
  pass(*checkpoints[1]);
  // The latest checkpoint passed replaces the one before it.
  EXPECT_EQ(zone->Respawn_Pos.get(), &checkpoints[1]->gameObject());
  // The saved message stays for two seconds of game time. The extra frame steps past that limit.
  stepGameSeconds(2.0 + kFrame);
  EXPECT_FALSE(gph().positionSavedText->activeSelf());

  catchBike();
  // Videoreward tells the shared reward callback what the video was watched for, so it has to be
  // set before the callback runs.
  gph().Videoreward = RewardType::Revive;
  gph().WatchVideoDialogue_Revive->setActive(true);
  gph().RewardedVideoComplete1();  // the revive video's reward
  const dl::Transform& b = checkpoints[1]->transform();
  EXPECT_VEC3_NEAR(s.bike->transform().position(), b.position(), 1e-4f);
  EXPECT_ROT_NEAR(s.bike->transform().rotation(), b.rotation(), 0.01f);
  EXPECT_FALSE(gph().WatchVideoDialogue_Revive->activeSelf());
  EXPECT_EQ(GameConstant::respawnCount, 2);
  EXPECT_FALSE(gph().IsGameStarted) << "racing mode: the clock stays as it was";

  // Held for 0.1 s of game time, then released.
  EXPECT_TRUE(s.bikeBody->isKinematic());
  // The two steps bracket the release: two frames short of 0.1 s the bike is still held, and three
  // frames later, one past the limit, it is free.
  stepGameSeconds(0.1 - 2 * kFrame);
  EXPECT_TRUE(s.bikeBody->isKinematic());
  stepGameSeconds(3 * kFrame);
  EXPECT_FALSE(s.bikeBody->isKinematic());

  // An earlier checkpoint passed again wins again.
  pass(*checkpoints[0]);
  // Order along the track plays no part: passing checkpoint 0 after checkpoint 1 moves the respawn
  // position back.
  EXPECT_EQ(zone->Respawn_Pos.get(), &checkpoints[0]->gameObject());
}

TEST_F(CheckpointTest, ReviveInProModeRunsTheClockWithTwentySecondsMore) {
  buildTrack({.mode = 2});
  gph().totalTime = 5.0f;
  catchBike();
  zone->revive();
  EXPECT_TRUE(gph().IsGameStarted);
  // The 5 seconds left plus the 20 of the revive give 25, enough to leave the red range, so the
  // text is white again.
  EXPECT_FLOAT_EQ(gph().totalTime, 25.0f);
  EXPECT_EQ(gph().TimeText->color, dl::Color::white());
}

TEST_F(CheckpointTest, ReviveBringsBackOnlyTheLastBoostPickup) {
  buildTrack();
  dl::GameObject* earlier = nullptr;
  engine.build([&](dl::Engine& e) { earlier = &e.createObject("EarlierBoost"); });
  earlier->setActive(false);
  boostPickup->setActive(false);
  // latestNos remembers a single pickup. The earlier one is also switched off but not recorded, so
  // it must stay off.
  gph().latestNos = boostPickup;
  catchBike();
  zone->revive();
  EXPECT_TRUE(boostPickup->activeSelf());
  EXPECT_FALSE(earlier->activeSelf());
}

TEST_F(CheckpointTest, TwoRevivesGiveOneStar) {
  buildTrack();
  for (int i = 0; i < 2; ++i) {
    catchBike();
    zone->revive();
    // Outlasts the 0.1 s hold, so the bike is free again before the next catch.
    stepGameSeconds(0.2);
  }
  gph().level_complete_test = true;
  stepFrames(1);
  // Two revives take the count from 1 to 3, which is the lowest count that earns a single star.
  EXPECT_EQ(gph().noOfAtemts->text, "Too Many Attempts!!");
  EXPECT_EQ(starFxController::myStarFxController->ea, 1);
}

TEST_F(CheckpointTest, DecliningTheReviveFailsAndClosesBothOffers) {
  buildTrack({.mode = 2});
  catchBike();
  // With both offers open at once, skipping has to choose one failure screen. The revive offer
  // decides it, so the plain failure shows and not the time-over one.
  gph().WatchVideoDialogue_Time->setActive(true);
  gph().WatchVideoSkiped();
  EXPECT_TRUE(gph().level_fail->activeSelf()) << "a declined revive is not a time-over";
  EXPECT_FALSE(gph().level_fail_timeOver->activeSelf());
  EXPECT_FALSE(gph().WatchVideoDialogue_Revive->activeSelf());
  EXPECT_FALSE(gph().WatchVideoDialogue_Time->activeSelf());
}

TEST_F(CheckpointTest, TheReviveRewardReachesTheZoneThatCaughtTheBike) {
  buildTrack();
  CheckPoint_Respawn* second = nullptr;
  engine.build([&](dl::Engine& e) {
    dl::GameObject& z = e.createObject("CatchZone2");
    z.addComponent<dl::BoxCollider>().setTrigger(true);
    second = &z.addComponent<CheckPoint_Respawn>();
  });
  stepFrames(1);
  // A zone makes itself gcp when it starts, so the second zone holds it until the first one
  // catches the bike and takes it back.
  ASSERT_EQ(CheckPoint_Respawn::gcp.get(), second) << "the zone started last";
  pass(*checkpoints[0]);
  catchBike();  // the first zone catches the bike
  EXPECT_EQ(CheckPoint_Respawn::gcp.get(), zone);
  gph().Videoreward = RewardType::Revive;
  // The callback revives through gcp. Had the catch left gcp on the second zone, the bike would
  // not go to the checkpoint that the first zone recorded.
  gph().RewardedVideoComplete1();
  EXPECT_VEC3_NEAR(s.bike->transform().position(), checkpoints[0]->transform().position(), 1e-4f);
}

// Builds a trigger crate with three child pieces. Their bodies start kinematic, which keeps the
// crate whole, and breaking it means making them dynamic. The raw pointers in pieces keep creation
// order for comparison with the prop's own list.
struct PropTest : RideFixture {
  Distructable* prop = nullptr;
  std::vector<dl::RigidBody*> pieces;
  void buildProp() {
    engine.build([&](dl::Engine& e) {
      dl::GameObject& root = e.createObject("Crate");
      root.addComponent<dl::BoxCollider>().setTrigger(true);
      for (int i = 0; i < 3; ++i) {
        dl::GameObject& p = e.createObject("Piece" + std::to_string(i), &root.transform());
        auto& rb = p.addComponent<dl::RigidBody>();
        rb.setKinematic(true);
        p.addComponent<dl::BoxCollider>();
        pieces.push_back(&rb);
      }
      prop = &root.addComponent<Distructable>();
    });
  }
};

TEST_F(PropTest, PartsAreTheChildrensBodiesInOrder) {
  buildProp();
  ASSERT_EQ(prop->parts.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(prop->parts[i].get(), pieces[i]);
  // Switching the prop off and on gathers the parts again, so a list that wasn't cleared first
  // would hold six entries.
  prop->gameObject().setActive(false);
  prop->gameObject().setActive(true);
  EXPECT_EQ(prop->parts.size(), 3u) << "rebuilt, not appended";
}

TEST_F(PropTest, TheFirstBikeContactBreaksThePropApart) {
  buildProp();
  dl::GameObject* rock = nullptr;
  dl::GameObject* bikeBody = nullptr;
  engine.build([&](dl::Engine& e) {
    rock = &e.createObject("Rock");
    rock->addComponent<dl::SphereCollider>();
    dl::GameObject& bike = e.createObject("Bike");
    bike.addComponent<dl::RigidBody>();
    // The controller is switched off so that it doesn't run in this bare scene. The prop must
    // still recognise the bike by it.
    bike.addComponent<BikeControl>().setEnabled(false);
    bikeBody = &e.createObject("Body", &bike.transform());  // a collider below the controller
    bikeBody->addComponent<dl::BoxCollider>();
  });
  dl::ComponentCalls::triggerEnter(*prop, *rock->getComponent<dl::Collider>());
  for (auto* piece : pieces)
    EXPECT_TRUE(piece->isKinematic()) << "only a bike breaks it";
  dl::ComponentCalls::triggerEnter(*prop, *bikeBody->getComponent<dl::Collider>());
  for (auto* piece : pieces)
    EXPECT_FALSE(piece->isKinematic());
  // A second contact must leave the loose pieces loose.
  dl::ComponentCalls::triggerEnter(*prop, *bikeBody->getComponent<dl::Collider>());
  for (auto* piece : pieces)
    EXPECT_FALSE(piece->isKinematic());
}

}  // namespace
}  // namespace game::test
