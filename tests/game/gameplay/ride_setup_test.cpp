// Ride set-up and start: level root, looks, lighting, rendering preset, cut scene, placement and
// the countdown.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/render_settings.h"
#include "ride_scene.h"

namespace game::test {
namespace {

using RideSetupTest = RideFixture;

struct PresetCase {
  int memoryMB;
  int preset;
  float farClip;
  const char* line;
};

// 2999 and 3000 are neighbours on either side of the boundary, which shows that exactly 3000 MB
// already gets the higher preset.
TEST_F(RideSetupTest, RenderingPresetFollowsDeviceMemory) {
  for (PresetCase c : {PresetCase{2999, 0, 400.0f, "Debug : system size less than 3000"},
                       PresetCase{3000, 2, 600.0f, "Debug : system size more than 3000"}}) {
    SCOPED_TRACE(c.memoryMB);
    // The preset is chosen during set-up, so each memory size needs an engine of its own.
    engine_.emplace();
    dl::clearLog();
    build({.memoryMB = c.memoryMB});
    EXPECT_EQ(engine.system<dl::RenderSettings>().quality().index, c.preset);
    EXPECT_EQ(s.camera->farClipPlane, c.farClip);
    EXPECT_TRUE(dl::logContains(c.line));
  }
}

TEST_F(RideSetupTest, TheChosenLevelRootIsActivatedAndLit) {
  // Mode 1 and level 2 select megaRoots[2]. The race root of the same index must stay hidden,
  // which shows that the mode picks the list and not only the index.
  build({.mode = 1, .selectedLevel = 2});
  EXPECT_TRUE(s.megaRoots[2]->activeSelf());
  EXPECT_FALSE(s.megaRoots[1]->activeSelf());
  EXPECT_FALSE(s.raceRoots[2]->activeSelf());
  LevelArchitechture* rec = s.megaRoots[2]->getComponent<LevelArchitechture>();
  EXPECT_EQ(gph().currentArchitecture.get(), rec);
  EXPECT_EQ(gph().selectedLevel_Prefs, 2);

  auto& rs = engine.system<dl::RenderSettings>();
  // The sky material is compared by pointer and each level has its own, so this check separates
  // the mega level from the race level with equal colours.
  EXPECT_EQ(rs.skybox, rec->skyBox);
  EXPECT_EQ(rs.ambientSkyColor, rec->skycolor);
  EXPECT_EQ(rs.ambientEquatorColor, rec->equatorcolr);
  EXPECT_EQ(rs.ambientGroundColor, rec->groundcolor);
  EXPECT_TRUE(s.rain->activeSelf()) << "level 2 has rain";
  EXPECT_TRUE(s.mainCamera->activeSelf());
}

TEST_F(RideSetupTest, WithoutStoredLevelLevelOneIsRiddenWithoutRain) {
  build({.selectedLevel = std::nullopt});
  EXPECT_EQ(gph().selectedLevel_Prefs, 1);
  EXPECT_TRUE(s.raceRoots[1]->activeSelf());
  EXPECT_FALSE(s.rain->activeSelf());
}

// Two ways to have no entry: level 3 is one past the end of a three-entry list, and mode 2 has no
// list at all. Both must fall back to the pro record, so the bike ends up at (70, 2, 5).
TEST_F(RideSetupTest, NoEntryAtTheLevelNumberKeepsTheScenesRecord) {
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    engine_.emplace();
    build({.mode = mode, .selectedLevel = mode == 0 ? 3 : 1});  // 3 == the list's length
    for (auto* root : s.raceRoots)
      EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(gph().currentArchitecture.get(), s.sceneRecord);
    EXPECT_EQ(engine.system<dl::RenderSettings>().skybox, s.sceneRecord->skyBox);
    // Placement comes at 1 s of game time; the extra 0.1 s makes sure its frame has run.
    stepGameSeconds(1.1);
    EXPECT_VEC3_NEAR(s.bike->transform().position(),
                     s.sceneRecord->spawnPoint->transform().position(), 1e-4f);
  }
}

TEST_F(RideSetupTest, LevelStartEventOnlyOutsideProMode) {
  struct Case {
    int mode;
    const char* event;
  };
  for (Case c : {Case{0, "Analytics: User_RacingMod_LevelStarted_2"},
                 Case{1, "Analytics: User_DiruZare_LevelStarted_2"}, Case{2, nullptr}}) {
    SCOPED_TRACE(c.mode);
    engine_.emplace();
    // The log must be emptied for each mode, or the start events of modes 0 and 1 would make the
    // check for mode 2 fail.
    dl::clearLog();
    build({.mode = c.mode, .selectedLevel = 2});
    // A null event means that no level start line may appear in any form. The other two expect the
    // level number as the suffix, _2.
    if (c.event)
      EXPECT_TRUE(dl::logContains(c.event));
    else
      EXPECT_FALSE(dl::logContains("LevelStarted"));
  }
}

TEST_F(RideSetupTest, SetUpResetsAttemptsTimeScaleAndAsksForTheTopBanner) {
  // Values that an earlier ride could leave behind: used attempts and a nearly frozen clock.
  // Set-up has to clear both.
  GameConstant::respawnCount = 3;
  engine.time().setTimeScale(1e-5f);
  build();
  EXPECT_EQ(GameConstant::respawnCount, 1);
  EXPECT_EQ(timeScale(), 1.0f);
  auto lines = dl::logLines();
  // Finds the first line equal to the whole text, or end if there is none.
  auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l); };
  auto hide = at("Darud Uruvaz::HideLargeBanner Called");
  auto show = at("Darud Uruvaz::ShowBanner Called");
  // Both lines must exist before their order is compared, because a missing show line would yield
  // end, and hide would count as earlier than it.
  ASSERT_NE(hide, lines.end());
  ASSERT_NE(show, lines.end());
  EXPECT_LT(hide, show);
}

TEST_F(RideSetupTest, RideMusicLoopsQuietlyAndTheCountdownBeeps) {
  build({.sound = true});
  dl::AudioSource* music = s.sound->musicChannel();
  EXPECT_EQ(music->clip, s.sound->gpSound);
  EXPECT_FLOAT_EQ(music->volume, 0.03f);
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(s.sound->getComponent<dl::AudioListener>()->enabled())
      << "the ride's camera listens instead";
  stepGameSeconds(1.0 + kFrame);  // placed; the countdown's first picture comes 1.5 s later
  // At placement the beep must not have started; 1.5 s later it comes together with the first
  // picture.
  EXPECT_NE(s.sound->effectsChannel()->clip, s.sound->countdown);
  stepRealSeconds(1.5);
  EXPECT_EQ(s.sound->effectsChannel()->clip, s.sound->countdown);
  EXPECT_TRUE(gph().countstart[0]->activeSelf());
}

TEST_F(RideSetupTest, LooksComeFromTheIndicesBeforeStartRefreshesTheBike) {
  // The stored car differs from vehicleNo so that the order shows: set-up paints the bike with
  // index 1, and the first frame then changes vehicleNo to 2 without repainting.
  GameConstant::vehicleNo = 1;
  GameConstant::GorilaNo = 2;
  engine.prefs().setInt("selectedCar", 2);
  build();
  EXPECT_EQ(gph().bikeMaterial->mainTexture, s.bikeTextures[1]);
  EXPECT_EQ(gph().riderMaterial->mainTexture, s.riderTextures[2]);
  stepFrames(1);
  EXPECT_EQ(GameConstant::vehicleNo, 2) << "start reads selectedCar";
  EXPECT_EQ(gph().bikeMaterial->mainTexture, s.bikeTextures[1]) << "the look is not redone";
}

TEST_F(RideSetupTest, AnIndexWithoutTextureFallsBackToEntryZero) {
  // One index lies past the three textures and one below zero, so both ends of the range check are
  // covered.
  GameConstant::vehicleNo = 7;
  GameConstant::GorilaNo = -1;
  build();
  EXPECT_EQ(gph().bikeMaterial->mainTexture, s.bikeTextures[0]);
  EXPECT_EQ(gph().riderMaterial->mainTexture, s.riderTextures[0]);
  EXPECT_TRUE(dl::logContains("bike index 7 has no texture: using entry 0"));
  EXPECT_TRUE(dl::logContains("rider index -1 has no texture: using entry 0"));
}

TEST_F(RideSetupTest, LoadingCoverAndCameraListenerFollowGameTime) {
  build();
  auto* listener = s.mainCamera->getComponent<dl::AudioListener>();
  EXPECT_TRUE(gph().loadingScreenObject->activeSelf());
  // The listener goes off on the first frame and returns about 1 s later, while the loading cover
  // stays for about 2 s.
  stepFrames(1);
  EXPECT_FALSE(listener->enabled());
  stepGameSeconds(1.0);
  EXPECT_TRUE(listener->enabled());
  EXPECT_TRUE(gph().loadingScreenObject->activeSelf());
  stepGameSeconds(1.0);
  EXPECT_FALSE(gph().loadingScreenObject->activeSelf());
}

TEST_F(RideSetupTest, WithoutCutSceneTheBikeIsPlacedAfterOneSecond) {
  build({.selectedLevel = 1});
  const dl::Vec3 start =
      s.raceRoots[1]->getComponent<LevelArchitechture>()->spawnPoint->transform().position();
  // Two frames short of 1 s the bike is still hidden; the three frames below carry the time one
  // frame past it.
  stepGameSeconds(1.0 - 2 * kFrame);
  EXPECT_FALSE(s.bike->activeSelf());
  EXPECT_TRUE(gph().skipbutton->activeSelf());
  stepGameSeconds(3 * kFrame);
  EXPECT_TRUE(s.bike->activeSelf());
  EXPECT_VEC3_NEAR(s.bike->transform().position(), start, 1e-4f);
  // The start point is turned by 90 degrees, so the unchanged identity rotation shows that
  // placement copies the position alone.
  EXPECT_ROT_NEAR(s.bike->transform().rotation(), dl::Quat(1, 0, 0, 0), 1e-3f)
      << "the orientation stays as the scene set it";
  EXPECT_FALSE(gph().skipbutton->activeSelf());
  EXPECT_TRUE(s.bikeBody->isKinematic()) << "the countdown holds the bike";
  EXPECT_TRUE(gph().starCamera->activeSelf());
}

TEST_F(RideSetupTest, SkipDuringALongCutScenePlacesOnceAndHidesTheCutScene) {
  build({.cutScene = true, .cutSceneSeconds = 10.0f});
  dl::GameObject* cut = s.raceRoots[1]->getComponent<LevelArchitechture>()->cutscene.get();
  stepGameSeconds(3.0);
  EXPECT_TRUE(cut->activeSelf());
  EXPECT_FALSE(s.bike->activeSelf()) << "no placement during the cut scene";
  // Skipping at 3 s must place the bike at once, without waiting for the remaining 7 s.
  gph().SkipButtonClicked();
  EXPECT_TRUE(gph().isCutSceneSkipped);
  EXPECT_TRUE(s.bike->activeSelf());
  EXPECT_FALSE(cut->activeSelf());
  EXPECT_FALSE(gph().skipbutton->activeSelf());

  stepRealSeconds(6.4);  // the countdown ends; then the bike is moved by the ride
  ASSERT_FALSE(s.bikeBody->isKinematic());
  s.bike->transform().setPosition({50, 0, 0});
  // Kinematic keeps gravity from moving the bike, so a change of position could only come from a
  // second placement.
  s.bikeBody->setKinematic(true);
  cut->setActive(true);  // shows that the cut scene's end still switches it off
  dl::clearLog();
  // 3.0 + 6.4 + 1.0 = 10.4 s, so the scheduled end of the cut scene falls inside this step. It
  // must hide the cut scene but neither place the bike nor start another countdown.
  stepGameSeconds(1.0);  // past the 10 s of the cut scene
  EXPECT_FALSE(cut->activeSelf());
  EXPECT_FALSE(dl::logContains("not skpped"));
  EXPECT_FALSE(gph().starCamera->activeSelf()) << "no second countdown";
  EXPECT_VEC3_NEAR(s.bike->transform().position(), (dl::Vec3{50, 0, 0}), 1e-3f);
}

TEST_F(RideSetupTest, CutSceneEndPlacesTheBike) {
  build({.cutScene = true, .cutSceneSeconds = 2.0f});
  // 1.5 s is past the ordinary placement delay but before the 2 s cut scene ends; the next step
  // reaches 2.1 s.
  stepGameSeconds(1.5);
  EXPECT_FALSE(s.bike->activeSelf()) << "the 1 s delayed call is not used with a cut scene";
  stepGameSeconds(0.6);
  EXPECT_TRUE(s.bike->activeSelf());
  EXPECT_TRUE(dl::logContains("not skpped "));
  EXPECT_FALSE(gph().skipbutton->activeSelf());
}

TEST_F(RideSetupTest, TheCountdownWaitsForTheReadyDialogToBeAnswered) {
  build({.mode = 2});
  // The shared scene has no ready dialog, so one is added after set-up but before placement. It is
  // created active, and that is what holds the countdown back.
  engine.build([&](dl::Engine& e) { gph().objective_dailoug = &e.createObject("Ready"); });
  // 12 s exceeds the 7.3 s that placement and countdown take together, so a countdown running
  // behind the dialog would have released the bike by now.
  stepRealSeconds(12.0);  // a slow player
  EXPECT_TRUE(s.bike->activeSelf()) << "placed";
  EXPECT_TRUE(s.bikeBody->isKinematic()) << "held";
  EXPECT_FALSE(gph().countstart[0]->activeSelf()) << "no countdown behind the dialog";
  EXPECT_FALSE(gph().controls->activeSelf());
  EXPECT_FALSE(gph().IsGameStarted);

  gph().objective_dailoug->setActive(false);
  stepRealSeconds(1.5 + 0.1);
  EXPECT_TRUE(gph().countstart[0]->activeSelf()) << "the whole countdown, seen";
  // 1.6 + 4.8 = 6.4 s after the answer, just past the full 6.3 s countdown.
  stepRealSeconds(4.8);
  EXPECT_FALSE(s.bikeBody->isKinematic());
  EXPECT_TRUE(gph().controls->activeSelf());
  EXPECT_TRUE(gph().IsGameStarted);
}

TEST_F(RideSetupTest, CountdownTakesRealTimeAtAnyTimeScaleAndStartsTheClockInProModeOnly) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    engine_.emplace();
    build({.mode = mode, .selectedLevel = 1});
    // Placement runs on game time, so the clock is slowed only after it. A countdown on game time
    // would then need 6.3 / 0.25 = 25.2 real seconds.
    stepGameSeconds(1.0 + kFrame);  // placed; the countdown runs from here
    ASSERT_TRUE(s.bike->activeSelf());
    engine.time().setTimeScale(0.25f);
    auto& pics = gph().countstart;
    double t0 = engine.time().realtimeSinceStartup();
    // Gives the index of the one visible picture, -1 for none, and 9 when several are visible, so
    // an overlap shows up as a wrong index below.
    auto showing = [&] {
      int shown = -1;
      for (int i = 0; i < 4; ++i)
        if (pics[i]->activeSelf()) shown = shown == -1 ? i : 9;
      return shown;
    };
    std::vector<std::pair<double, int>> changes;  // real time since placement, picture shown
    int last = showing();
    // The 10 s limit ends the loop if the bike is never released, and the check on held then
    // fails.
    while (s.bikeBody->isKinematic() && engine.time().realtimeSinceStartup() - t0 < 10.0) {
      stepFrames(1);
      if (showing() != last)
        changes.push_back({engine.time().realtimeSinceStartup() - t0, last = showing()});
    }
    double held = engine.time().realtimeSinceStartup() - t0;
    EXPECT_NEAR(held, 6.3, 2.5 * kFrame);
    // Exactly four changes means that each picture replaces the one before it with no blank frame
    // between, since a gap would add a change to -1.
    ASSERT_EQ(changes.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(changes[i].second, i);
      // The pictures come at 1.5, 2.7, 3.9 and 5.1 s, and the release follows one more 1.2 s step
      // later, at 6.3 s. The tolerance allows for times being seen only at whole frames.
      EXPECT_NEAR(changes[i].first, 1.5 + 1.2 * i, 2.5 * kFrame);
    }
    // The last picture is still shown when the bike is released; the countdown does not wait for
    // it to go.
    EXPECT_TRUE(pics[3]->activeSelf());
    EXPECT_FALSE(gph().starCamera->activeSelf());
    EXPECT_TRUE(gph().controls->activeSelf());
    EXPECT_EQ(gph().IsGameStarted, mode == 2);
  }
}

}  // namespace
}  // namespace game::test
