/*
 * Builds a complete ride from code so that tests can drive the real controller frame by frame.
 * RideFixture::build first puts the options into the prefs, the selected mode and the headless
 * device, because the controller's set-up reads them, and then has the engine run buildRideScene.
 * That function creates the objects, wires them into the controller's fields and returns a
 * RideScene of plain pointers for the tests to look at. The pointers go stale when the engine is
 * replaced, until build fills them again. Game statics outlive an engine, so the fixture resets
 * them before and after each test.
 */
#pragma once
// A small ride scene built in code: the controller with its dialogs, texts and cameras, three
// level roots per mode with their records, a bike with a rigid body, and optionally the sound
// manager and the wallet that normally survive from the menu.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/ui/widgets.h"
#include "game/analytics/custom_analytics.h"
#include "game/audio/sound_manager_script.h"
#include "game/bike/bike_control.h"
#include "game/camera/bike_camera.h"
#include "game/economy/my_store_handler.h"
#include "game/gameplay/finish_line_handler.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/scenes/managers.h"
#include "game/state/game_constant.h"
#include "game/ui/star_fx_controller.h"
#include "support/engine_fixture.h"

namespace game::test {

using dl::test::kFrame;

// Tests fill this with designated initializers, which must follow the order of declaration, so
// moving a field can stop them from compiling. The defaults ride level 1 of the first race list
// without a cut scene.
struct RideOptions {
  // 0 picks from raceMode and 1 from diruZareMode; 2 is the pro mode, which has no list and rides
  // the scene's own record.
  int mode = 0;
  std::optional<int> selectedLevel = 1;  // stored "Selected_level"; nullopt: never stored
  bool cutScene = false;                 // the ridden level opens with a cut scene
  float cutSceneSeconds = 10.0f;
  // The default lies above the 3000 MB boundary at which the controller changes its rendering
  // preset.
  int memoryMB = 4096;
  bool sound = false;        // a sound manager from the menu
  bool wallet = false;       // a wallet from the menu
  // 0 writes nothing to the prefs, so it means "no stored balance" and not a stored zero.
  int coins = 0;             // stored balance
  float timeLimit = 120.0f;  // s on the pro level's clock
};

// Non-owning handles to what buildRideScene made. The sound and wallet pointers stay null unless
// the options asked for them.
struct RideScene {
  GamePlayScript_Handler* gph = nullptr;
  dl::GameObject* bike = nullptr;
  dl::RigidBody* bikeBody = nullptr;
  FinishLineHandler* finish = nullptr;  // the bike's trigger handler
  dl::ConstantForce* gravityForce = nullptr;
  BikeControl* bikeControl = nullptr;  // disabled: only its records and operations are used
  BikeCamera* bikeCamera = nullptr;
  dl::Animation* boostAnimation = nullptr;
  dl::GameObject* mainCamera = nullptr;
  dl::Camera* camera = nullptr;
  dl::GameObject* rain = nullptr;
  // Same order as the controller's lists, and the level number is the index: level 1 is
  // raceRoots[1], and entry 0 is a root that level 1 does not use.
  std::vector<dl::GameObject*> raceRoots, megaRoots;
  LevelArchitechture* sceneRecord = nullptr;  // the scene's own record (the pro level)
  std::vector<dl::TexturePtr> bikeTextures, riderTextures;
  SoundManager_Script* sound = nullptr;
  MyStoreHandler* wallet = nullptr;
  starFxController* starRow = nullptr;
};

// The 176400 samples make 4 s at 44100 a second, and 3277 of 32768 is about a tenth of full scale.
inline dl::AudioClipPtr testClip(const std::string& name) {
  auto c = std::make_shared<dl::AudioClip>();
  c->name = name;
  c->pcm.assign(44100 * 4, 3277);  // 4 s at 0.1
  return c;
}

// Menu music and transition carry the same clip name, so tests tell clips apart by pointer where
// it matters. The qualified call at the end reaches the game's own builder, which also takes the
// clips, and not this helper.
inline SoundManager_Script& buildSoundManager(dl::Engine& e) {
  GameSounds clips;
  clips.menuMusic = testClip("clip");
  clips.transition = testClip("clip");
  clips.rideMusic = testClip("ride");
  clips.coin = testClip("coins");
  clips.crowd = testClip("crowd");
  clips.win = testClip("complete");
  clips.lose = testClip("fail");
  clips.countdown = testClip("countdown");
  clips.click = testClip("click");
  return game::buildSoundManager(e, clips);
}

// The object is switched off right after creation, so components added to it afterwards join an
// inactive object.
inline dl::GameObject& hidden(dl::Engine& e, const std::string& name,
                              dl::Transform* parent = nullptr) {
  dl::GameObject& o = e.createObject(name, parent);
  o.setActive(false);
  return o;
}

inline dl::Ref<dl::Text> text(dl::Engine& e, const std::string& name) {
  return &e.createObject(name).addComponent<dl::Text>();
}

// Level `index` of a mode: a root with its record, a start point and a cut scene.
inline dl::GameObject& buildLevel(dl::Engine& e, const std::string& name, int index,
                                  const RideOptions& o) {
  // The root starts hidden, so a test that finds it active knows that the controller chose it.
  dl::GameObject& root = hidden(e, name);
  auto& rec = root.addComponent<LevelArchitechture>();
  dl::GameObject& spawn = e.createObject(name + "/Start", &root.transform());
  // The start depends on the index, which lets a position name its level: level 2 starts at x =
  // 20, the pro level, built with index 7, at x = 70.
  spawn.transform().setPosition({10.0f * index, 2.0f, 5.0f});
  // The quarter turn differs from the bike's own orientation, so a test can see whether placement
  // copies the rotation.
  spawn.transform().setEulerAngles({0, 90, 0});
  rec.spawnPoint = &spawn;
  rec.cutscene = &hidden(e, name + "/Cut", &root.transform());
  rec.containsCutScene = o.cutScene;
  rec.delay = o.cutSceneSeconds;
  // The first colour component also follows the index, 0.2 for level 2. Race and mega roots of one
  // index share these colours, and their sky materials tell them apart.
  float f = 0.1f * index;
  rec.skycolor = {f, 0.2f, 0.3f, 1};
  rec.equatorcolr = {f, 0.4f, 0.5f, 1};
  rec.groundcolor = {f, 0.6f, 0.7f, 1};
  rec.skyBox = std::make_shared<dl::Material>();
  rec.skyBox->name = name + "/Sky";
  rec.isRain = index == 2;
  return root;
}

inline RideScene buildRideScene(dl::Engine& e, const RideOptions& o) {
  RideScene s;
  // The sound manager and wallet are made ahead of the controller, as they would already exist
  // when a ride is entered from the menu.
  if (o.sound) s.sound = &buildSoundManager(e);
  if (o.wallet) s.wallet = &e.createObject("Wallet").addComponent<MyStoreHandler>();

  dl::GameObject& controller = e.createObject("GamePlay");
  // The component is added before its fields are filled. Its set-up needs them, down to the
  // materials assigned at the end, so this whole function must run inside one engine.build call.
  auto& g = controller.addComponent<GamePlayScript_Handler>();
  s.gph = &g;

  // Three entries give the valid indices 0 to 2, so a stored level of 3 is the first one without a
  // root.
  for (int i = 0; i < 3; ++i) {
    s.raceRoots.push_back(&buildLevel(e, "Race" + std::to_string(i), i, o));
    s.megaRoots.push_back(&buildLevel(e, "Mega" + std::to_string(i), i, o));
    g.raceMode.emplace_back(s.raceRoots.back());
    g.diruZareMode.emplace_back(s.megaRoots.back());
  }
  dl::GameObject& proRoot = buildLevel(e, "Pro", 7, o);
  // The pro root has no place in a list that could activate it, so it starts active. Its record is
  // also what currentArchitecture keeps when a list has no matching entry.
  proRoot.setActive(true);
  s.sceneRecord = proRoot.getComponent<LevelArchitechture>();
  g.currentArchitecture = s.sceneRecord;

  // The bike stays hidden until the controller places it, so tests use its active flag as the sign
  // of placement.
  s.bike = &hidden(e, "Bike");
  s.bike->setTag("Player");
  s.bikeBody = &s.bike->addComponent<dl::RigidBody>();
  s.bikeBody->setMass(150.0f);
  s.bike->addComponent<dl::BoxCollider>().size = {0.5f, 1.0f, 2.0f};
  s.gravityForce = &s.bike->addComponent<dl::ConstantForce>();
  s.gravityForce->force = {0, 500.0f, 0};
  s.gravityForce->setEnabled(false);
  s.finish = &s.bike->addComponent<FinishLineHandler>();
  s.bikeControl = &s.bike->addComponent<BikeControl>();
  s.bikeControl->setEnabled(false);
  for (auto* sound : {&s.bikeControl->bikeSounds.IdleEngine, &s.bikeControl->bikeSounds.LowEngine,
                      &s.bikeControl->bikeSounds.HighEngine})
    *sound = &e.createObject("EngineSound", &s.bike->transform()).addComponent<dl::AudioSource>();
  g.Bikes.emplace_back(s.bike);

  s.mainCamera = &hidden(e, "MainCamera");
  s.rain = &hidden(e, "MainCamera/Rain", &s.mainCamera->transform());
  s.camera = &s.mainCamera->addComponent<dl::Camera>();
  s.mainCamera->addComponent<dl::AudioListener>();
  s.bikeCamera = &s.mainCamera->addComponent<BikeCamera>();
  g.mainCamera = s.mainCamera;

  // Takes the controller's field by reference and points it at a new hidden object, so the dialogs
  // listed below all start closed.
  auto obj = [&](dl::Ref<dl::GameObject>& field, const std::string& name) {
    field = &hidden(e, name);
  };
  obj(g.pause_dailoug, "Pause");
  obj(g.level_fail, "Fail");
  obj(g.level_fail_timeOver, "FailTimeOver");
  obj(g.loadingScreenObject, "Loading");
  obj(g.level_complete, "Complete");
  obj(g.WatchVideoDialogue_Revive, "ReviveOffer");
  obj(g.WatchVideoDialogue_Nos, "NosOffer");
  obj(g.WatchVideoDialogue_Time, "TimeOffer");
  obj(g.rate_us_dialoug, "RateUs");
  obj(g.mainCamera_Air, "AirCamera");
  obj(g.boostEffect, "BoostEffect");
  obj(g.starCamera, "StarCamera");
  obj(g.controls, "Controls");
  obj(g.positionSavedText, "PositionSaved");
  obj(g.LevelCompleteCanvas, "CompleteCanvas");
  obj(g.WinText, "WinText");
  obj(g.LoseText, "LoseText");
  obj(g.betterText, "BetterText");
  obj(g.timeTicker, "TimeTicker");
  // These objects, the skip button and the boost button start visible, unlike the ones above;
  // tests rely on the skip button being shown until placement.
  g.gp_1 = &e.createObject("gp1");
  g.gp_2 = &e.createObject("gp2");
  g.gp_3 = &e.createObject("gp3");
  g.skipbutton = &e.createObject("Skip");
  g.boostButton = &e.createObject("BoostButton");
  s.boostAnimation = &g.boostButton->addComponent<dl::Animation>();
  s.boostAnimation->setEnabled(false);
  g.stuntUI = &hidden(e, "StuntUI");
  g.stuntUI->addComponent<dl::Image>();
  // The widths run from 100 to 104, so the size of a picture tells which message it is.
  for (int i = 0; i < 5; ++i)
    g.stuntMsg.push_back(std::make_shared<dl::Texture>("stunt" + std::to_string(i), 100 + i, 50));
  dl::GameObject& stars = hidden(e, "Stars");
  s.starRow = &stars.addComponent<starFxController>();
  g.starsController = &stars;
  for (int i = 0; i < 4; ++i)
    g.countstart.emplace_back(&hidden(e, "Count" + std::to_string(i)));

  g.boostText = text(e, "BoostText");
  g.Coins = text(e, "Coins");
  g.noOfAtemts = text(e, "Attempts");
  g.rideTimeText = text(e, "RideTime");
  g.bestTimeText = text(e, "BestTime");
  g.newBestBadge = hidden(e, "NewBest");
  g.TimeText = text(e, "Time");
  // A text that no clock would produce, so a change shows that the controller wrote the time.
  g.TimeText->text = "scene";
  g.totalTime = o.timeLimit;

  g.bikeMaterial = std::make_shared<dl::Material>();
  g.riderMaterial = std::make_shared<dl::Material>();
  // Three looks each make 0 to 2 the valid indices. The scene keeps the same shared pointers, so
  // tests can compare a material's texture by identity.
  for (int i = 0; i < 3; ++i) {
    s.bikeTextures.push_back(std::make_shared<dl::Texture>("bike" + std::to_string(i), 4, 4));
    s.riderTextures.push_back(std::make_shared<dl::Texture>("rider" + std::to_string(i), 4, 4));
  }
  g.bikeTextures = s.bikeTextures;
  g.riderTextures = s.riderTextures;
  return s;
}

// Steps a ride scene; statics of the game start from their initial values in every test.
class RideFixture : public dl::test::EngineFixture {
 protected:
  // Analytics must be allowed before the ride is built, because the level start event is logged
  // during set-up.
  RideFixture() {
    GameConstant::ResetForNewRun();
    CustomAnalytics::AnalyticsOKToUse = true;
  }
  // This runs before the base fixture is destroyed, and leaves the statics as the next test
  // expects them.
  ~RideFixture() override {
    CustomAnalytics::AnalyticsOKToUse = false;
    GameConstant::ResetForNewRun();
  }

  using EngineFixture::build;
  // The prefs, mode and memory size have to be set before engine.build, since the controller acts
  // on them during that call; setting them later would not change the ride.
  void build(const RideOptions& o = {}) {
    if (o.selectedLevel) engine.prefs().setInt("Selected_level", *o.selectedLevel);
    if (o.coins) engine.prefs().setInt("totalCoins_Earned", o.coins);
    GameConstant::selectedMode = o.mode;
    static_cast<dl::HeadlessDevice&>(engine.device()).setSystemMemoryMB(o.memoryMB);
    engine.build([&](dl::Engine& e) { s = buildRideScene(e, o); });
  }
  // Builds and runs past the 1 s placement delay and the 6.3 s countdown.
  void buildAndRide(const RideOptions& o = {}) {
    build(o);
    // 7.4 s in all: the last 0.1 s covers the rounding of both waits to whole frames, so the bike
    // is free when this returns.
    stepRealSeconds(1.0 + 6.3 + 0.1);
  }
  dl::HeadlessDevice& device() { return static_cast<dl::HeadlessDevice&>(engine.device()); }
  // Valid only after build, because the pointer in s is null until then.
  GamePlayScript_Handler& gph() { return *s.gph; }
  float timeScale() const { return engine_->time().timeScale(); }

  RideScene s;
};

}  // namespace game::test
