// The bike's reactions to the track's trigger volumes.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "game/camera/gravitycamera_handler.h"
#include "ride_scene.h"

namespace game::test {
namespace {

// Tells the bike's handler that it has entered or left a tagged volume, then checks the ride at
// once and again after stepping time. The trigger callbacks are called directly on s.finish, so
// the bike never has to drive anywhere. Each test calls buildAndRide first and creates its volumes
// in the running scene. Delays are bracketed: nothing may have changed two frames before the due
// time, and the change must be there one frame after it. Whether a test steps real or game seconds
// says which clock the delay follows.
struct TriggerTest : RideFixture {
  // A trigger volume with `tag`; its collider is what the bike's handler is told about.
  dl::BoxCollider& volume(const std::string& tag, dl::Transform* parent = nullptr) {
    // The collider only comes into being inside the build callback, so its address is carried out
    // through this pointer. The object stays with the engine, and the reference dies with it.
    dl::BoxCollider* c = nullptr;
    engine.build([&](dl::Engine& e) {
      dl::GameObject& o = e.createObject(tag + "Volume", parent);
      o.setTag(tag);
      c = &o.addComponent<dl::BoxCollider>();
      c->setTrigger(true);
    });
    return *c;
  }
  void enter(dl::Collider& v) { dl::ComponentCalls::triggerEnter(*s.finish, v); }
  void leave(dl::Collider& v) { dl::ComponentCalls::triggerExit(*s.finish, v); }
};

TEST_F(TriggerTest, LevelcompleteRollsOnForFourRealSecondsThenCompletes) {
  buildAndRide({.mode = 2});
  ASSERT_TRUE(gph().IsGameStarted);
  // At half speed 4 real seconds are only 2 game seconds, so a delay counted in game time would
  // miss the window below.
  engine.time().setTimeScale(0.5f);
  enter(volume("Levelcomplete"));
  EXPECT_FALSE(gph().IsGameStarted);
  EXPECT_FALSE(gph().controls->activeSelf());
  EXPECT_TRUE(gph().mainCamera_Air->activeSelf());
  EXPECT_FALSE(s.bikeBody->isKinematic()) << "the bike keeps rolling";
  // Started by hand, so that finding it silent later proves the completion stopped it.
  s.bikeControl->bikeSounds.LowEngine->play();
  stepRealSeconds(4.0 - 2 * kFrame);
  EXPECT_FALSE(gph().LevelCompleteCanvas->activeSelf());
  stepRealSeconds(3 * kFrame);
  EXPECT_TRUE(gph().LevelCompleteCanvas->activeSelf());
  EXPECT_FALSE(s.bikeControl->bikeSounds.LowEngine->isPlaying()) << "sounds turned off";
  EXPECT_FALSE(s.bikeControl->bikeSounds.LowEngine->enabled());
}

TEST_F(TriggerTest, AFailVolumeBeatsAnEarlierCompletionVolume) {
  buildAndRide();
  enter(volume("Levelcomplete"));
  stepRealSeconds(1.0);
  enter(volume("LevelFail"));
  // The fail dialog is due 1 game second after its volume.
  stepGameSeconds(1.0 - 2 * kFrame);
  EXPECT_FALSE(gph().level_fail->activeSelf());
  stepGameSeconds(3 * kFrame);
  EXPECT_TRUE(gph().level_fail->activeSelf());
  // This makes about 1 + 1 + 3 = 5 real seconds since the Levelcomplete volume, past the 4 after
  // which completion would come.
  stepRealSeconds(3.0);  // the completion request comes and is ignored
  EXPECT_FALSE(gph().level_complete_test);
  EXPECT_FALSE(gph().LevelCompleteCanvas->activeSelf());
  EXPECT_FALSE(GameConstant::GetLevelStatus(0, 1));
}

TEST_F(TriggerTest, BoostPickupIsCollectedOnce) {
  buildAndRide();
  s.bikeControl->powerShift = 50.0f;
  dl::BoxCollider& pickup = volume("NosPickUp");
  enter(pickup);
  EXPECT_FALSE(pickup.gameObject().activeSelf());
  EXPECT_EQ(gph().latestNos.get(), &pickup.gameObject());
  EXPECT_EQ(s.bikeControl->powerShift, 90.0f) << "addBoost(40) once";
  EXPECT_TRUE(s.boostAnimation->enabled());
  // The boost animation runs for 2 game seconds after the pickup.
  stepGameSeconds(2.0 - 2 * kFrame);
  EXPECT_TRUE(s.boostAnimation->enabled());
  stepGameSeconds(3 * kFrame);
  EXPECT_FALSE(s.boostAnimation->enabled());
}

TEST_F(TriggerTest, TimePickupAddsTenSecondsInEveryMode) {
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    // Each mode gets a new engine, built before the ride. References into the old one, such as the
    // last round's pickup, are dead from here on.
    engine_.emplace();
    buildAndRide({.mode = mode});
    // Little time left, the ticker on and red text are set by hand, so the pickup has something to
    // undo: 5 + 10 = 15 seconds, white text, ticker off.
    gph().totalTime = 5.0f;
    gph().timeTicker->setActive(true);
    gph().TimeText->color = dl::Color::red();
    dl::BoxCollider& pickup = volume("TimePick");
    enter(pickup);
    EXPECT_FLOAT_EQ(gph().totalTime, 15.0f);
    EXPECT_EQ(gph().TimeText->color, dl::Color::white());
    EXPECT_FALSE(gph().timeTicker->activeSelf());
    EXPECT_FALSE(pickup.gameObject().activeSelf());
  }
}

TEST_F(TriggerTest, StuntSlowsTimeForOnePointTwoRealSecondsThenRecovers) {
  buildAndRide();
  enter(volume("Stunt"));
  EXPECT_FLOAT_EQ(timeScale(), 0.6f);
  EXPECT_TRUE(gph().mainCamera_Air->activeSelf());
  EXPECT_TRUE(gph().stuntUI->activeSelf()) << "the stunt message";
  stepRealSeconds(1.2 - 2 * kFrame);
  EXPECT_FLOAT_EQ(timeScale(), 0.6f);
  EXPECT_TRUE(gph().mainCamera_Air->activeSelf());
  stepRealSeconds(3 * kFrame);
  EXPECT_FALSE(gph().mainCamera_Air->activeSelf());
  EXPECT_GT(timeScale(), 0.6f);
  double t0 = engine.time().realtimeSinceStartup();
  // The limit of 3 real seconds ends the loop even if the scale never reaches 1, so a broken
  // recovery fails the test instead of hanging it.
  while (timeScale() < 1.0f && engine.time().realtimeSinceStartup() - t0 < 3.0)
    stepFrames(1);
  // The scale climbs 0.5 per real second: from 0.6 to 1.0 is 0.4, which takes 0.8 s.
  EXPECT_NEAR(engine.time().realtimeSinceStartup() - t0, 0.8, 3 * kFrame);
  EXPECT_GE(timeScale(), 1.0f);
  // The last step may overshoot 1 by what one frame adds, 0.5 * kFrame. The scale is not pulled
  // back afterwards, so the check further down compares with the value reached, not with 1.
  EXPECT_LT(timeScale(), 1.0f + 0.5f * kFrame + 1e-5f);
  float ended = timeScale();
  stepRealSeconds(1.0);
  EXPECT_EQ(timeScale(), ended) << "the recovery has ended";
}

TEST_F(TriggerTest, StuntRecoveryYieldsToThePauseAndTheLevelEndFreezes) {
  struct Case {
    const char* name;
    double stuntToFreeze;  // real s from the stunt volume to the freezing operation
    bool pause;            // the pause, else a level end
  };
  // The slow part lasts 1.2 real seconds and the recovery 0.8 more, so 0.5 falls in the first, and
  // 1.3 and 1.4 in the second.
  for (Case c :
       {Case{"pause in the slow part", 0.5, true}, Case{"pause in the recovery", 1.4, true},
        Case{"level end in the recovery", 1.3, false}}) {
    SCOPED_TRACE(c.name);
    engine_.emplace();
    buildAndRide();
    enter(volume("Stunt"));
    stepRealSeconds(c.stuntToFreeze);
    if (c.pause)
      gph().pause_game_play();
    else
      gph().level_fail_test = true;
    stepRealSeconds(2.0);  // the freeze has come
    ASSERT_LT(timeScale(), 1e-4f);
    // Frozen means a tiny scale, not necessarily zero: 10 real seconds at under 1e-4 give less
    // than 0.001 game seconds, well inside the 0.01 allowed below.
    double game = engine.time().time();
    stepRealSeconds(10.0);
    EXPECT_LT(timeScale(), 1e-4f) << "the recovery raised the time scale behind the dialog";
    EXPECT_LT(engine.time().time() - game, 0.01);
  }
}

TEST_F(TriggerTest, GravityZoneAndCompletionSixRealSecondsAfterLeavingIt) {
  buildAndRide();
  dl::BoxCollider& zone = volume("Gravity");
  dl::GameObject* zoneCamera = nullptr;
  engine.build([&](dl::Engine& e) {
    zoneCamera = &e.createObject("ZoneCamera");
    zoneCamera->setActive(false);
  });
  zone.gameObject().addComponent<GravitycameraHandler>().gravitycamera = zoneCamera;
  // Emptied so that the "Bike" found below was logged on entering the zone.
  dl::clearLog();
  enter(zone);
  EXPECT_FALSE(s.bikeBody->useGravity());
  EXPECT_TRUE(zoneCamera->activeSelf());
  EXPECT_TRUE(s.gravityForce->enabled());
  EXPECT_TRUE(dl::logContains("Bike"));

  enter(volume("Stunt"));  // slow motion while leaving
  leave(zone);
  EXPECT_FALSE(s.gravityForce->enabled());
  // The delay counts real time. The stunt costs about 0.64 game seconds (1.2 s at 0.6, then 0.8 s
  // at 0.8 on average), so a game clock would come too late for the window below.
  stepRealSeconds(6.0 - 2 * kFrame);
  EXPECT_FALSE(gph().LevelCompleteCanvas->activeSelf());
  stepRealSeconds(3 * kFrame);
  EXPECT_TRUE(gph().LevelCompleteCanvas->activeSelf());
  EXPECT_FALSE(s.bikeBody->useGravity()) << "gravity is not switched back on";
  EXPECT_TRUE(zoneCamera->activeSelf());
}

TEST_F(TriggerTest, FinishLineCrowdReplacesTheRideMusic) {
  buildAndRide({.sound = true});
  auto* music = s.sound->musicChannel();
  // Turned off so that the loop seen below must have been set by the finish line.
  music->loop = false;
  enter(volume("FinishTrigger"));
  EXPECT_EQ(music->clip, s.sound->crowd);
  EXPECT_FLOAT_EQ(music->volume, 0.1f);
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(s.sound->getComponent<dl::AudioListener>()->enabled());
}

TEST_F(TriggerTest, DoorOpensItsParentsAnimation) {
  buildAndRide();
  dl::GameObject* door = nullptr;
  engine.build([&](dl::Engine& e) { door = &e.createObject("Door"); });
  auto& anim = door->addComponent<dl::Animation>();
  anim.setEnabled(false);
  // The animation sits on the parent, not on the tagged volume the bike touches.
  enter(volume("door", &door->transform()));
  EXPECT_TRUE(anim.enabled());
}

TEST_F(TriggerTest, CameraHeightZoneSetsFiftyThenTen) {
  buildAndRide();
  // 20 differs from both 50 and 10, so neither result can be a value left over or restored.
  s.bikeCamera->Angle = 20.0f;
  dl::BoxCollider& zone = volume("CameraHeight");
  enter(zone);
  EXPECT_EQ(s.bikeCamera->Angle, 50.0f);
  leave(zone);
  EXPECT_EQ(s.bikeCamera->Angle, 10.0f) << "not back to the earlier 20";
}

TEST_F(TriggerTest, OtherTagsDoNothing) {
  buildAndRide({.mode = 2, .sound = true});
  gph().totalTime = 30.0f;
  // Several of these are near misses of handled tags: "levelcomplete" for "Levelcomplete", "Door"
  // for "door", "TimePickUp" for "TimePick". Tags must match exactly, case included.
  for (const char* tag : {"Player", "levelcomplete", "Untagged", "Door", "TimePickUp"}) {
    SCOPED_TRACE(tag);
    dl::BoxCollider& v = volume(tag);
    enter(v);
    leave(v);
    EXPECT_TRUE(v.gameObject().activeSelf());
  }
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_TRUE(gph().IsGameStarted);
  EXPECT_FALSE(gph().mainCamera_Air->activeSelf());
  EXPECT_FLOAT_EQ(gph().totalTime, 30.0f);
  // Longer than the 4 and 6 second completion delays, so a completion wrongly started above would
  // show by now.
  stepRealSeconds(7.0);
  EXPECT_FALSE(gph().level_complete_or_fail_event);
  EXPECT_TRUE(s.bikeBody->useGravity());
}

}  // namespace
}  // namespace game::test
