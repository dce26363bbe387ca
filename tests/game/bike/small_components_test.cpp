// Police lights, the bike switcher and the rear look-at.
#include <memory>
#include <string>

#include "bike_fixture.h"
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "game/bike/police_lights.h"
#include "game/bike/rear_look_at.h"
#include "game/camera/bike_camera.h"
#include "game/gameplay/bike_switch.h"

namespace game::test {
namespace {

// Tests three small bike components by building their objects in code, stepping the engine by hand
// and reading back the state they leave. The police-light tests share one light bar with a siren,
// and each 0.05 s frame moves its flash cycle on by one step, so a run of frames can be read as a
// string of lamp letters. The switcher test hands control between two bikes and checks what the
// camera takes over. The look-at test needs a single frame and compares directions only.
dl::AudioClipPtr silence(const std::string& name) {
  auto clip = std::make_shared<dl::AudioClip>();
  clip->name = name;
  clip->pcm.assign(44100 * 5, 0);
  return clip;
}

class PoliceLightsTest : public dl::test::EngineFixture {
 protected:
  void SetUp() override {
    // The lists are filled inside the build callback because the first test expects a clip to have
    // been picked from them by the time set-up is over.
    engine.build([&](dl::Engine& e) {
      dl::GameObject& bar = e.createObject("LightBar");
      siren_ = &bar.addComponent<dl::AudioSource>();  // ready before the lights' set-up
      lights_ = &bar.addComponent<PoliceLights>();
      siren_->loop = true;
      lights_->policeAudioSource = *siren_;
      lights_->policeAudioClips = {silence("a"), silence("b")};
      lights_->RedLights = {e.createObject("Red1").addComponent<dl::Light>(),
                            e.createObject("Red2").addComponent<dl::Light>()};
      lights_->BlueLights = {e.createObject("Blue").addComponent<dl::Light>()};
    });
  }
  // "R" red only, "B" blue only, "-" dark.
  char lamps() const {
    // Both red lamps must agree. With Red1 on and Red2 off, red is false but anyRed is true, so
    // the result is '?' and a comparison with a real pattern fails.
    bool red = lights_->RedLights[0]->enabled() && lights_->RedLights[1]->enabled();
    bool anyRed = lights_->RedLights[0]->enabled() || lights_->RedLights[1]->enabled();
    bool blue = lights_->BlueLights[0]->enabled();
    if (red && !blue) return 'R';
    if (blue && !anyRed) return 'B';
    if (!anyRed && !blue) return '-';
    return '?';
  }
  PoliceLights* lights_ = nullptr;
  dl::AudioSource* siren_ = nullptr;
};

TEST_F(PoliceLightsTest, TwelveStepFlashCycle) {
  EXPECT_TRUE(siren_->clip);  // a clip was picked and the siren started at set-up
  // At 20 steps per second a frame of 0.05 s is one step.
  std::string seen;
  for (int i = 0; i < 24; ++i) {
    engine.step(0.05f);
    seen += lamps();
    // The step number runs from 1 to 12 and wraps: frame i = 11 gives 12, and i = 12 gives 1
    // again.
    EXPECT_EQ(lights_->lightNum(), i % 12 + 1);
  }
  // Two equal rounds of twelve: red on steps 1 and 3, blue on 5 and 7, dark on the even steps
  // between them and from 8 to 12.
  EXPECT_EQ(seen, "R-R-B-B-----R-R-B-B-----");
  EXPECT_FALSE(siren_->mute);
}

TEST_F(PoliceLightsTest, SwitchingOffMutesTheSirenAndPicksAClipOnce) {
  // One step first, so that the red lamps are lit and the darkness checked below comes from
  // switching off.
  engine.step(0.05f);
  lights_->activeLight = false;
  engine.step(0.05f);
  EXPECT_TRUE(siren_->mute);
  EXPECT_EQ(lamps(), '-');
  const dl::AudioClipPtr picked = siren_->clip;
  // While off and muted the clip stays: choose a list that could only change it.
  lights_->policeAudioClips = {silence("c")};
  for (int i = 0; i < 10; ++i)
    engine.step(0.05f);
  // Compares the shared pointers, so even another silent clip with equal samples would count as a
  // change.
  EXPECT_EQ(siren_->clip, picked);

  lights_->activeLight = true;
  engine.step(0.05f);
  EXPECT_FALSE(siren_->mute);
  EXPECT_TRUE(siren_->isPlaying());
}

class BikeSwitchTest : public BikeFixture {};

TEST_F(BikeSwitchTest, ControlsOneBikeAndPointsTheCameraAtIt) {
  BikeControl& first = makeBike();
  BikeBuild where;
  where.position = {5.0f, 0.45f, 0.0f};
  BikeControl& second = buildBike(engine, arcadeBikeTuning(), where);
  dl::GameObject& camObject = engine.createObject("MainCamera");
  BikeCamera& cam = camObject.addComponent<BikeCamera>();
  auto& switcher = engine.createObject("Switcher").addComponent<BikeSwitch>();
  switcher.Bikes = {first.gameObject(), second.gameObject()};
  switcher.MyCamera = camObject;

  // A value other than 0, so that the return to the follow view shows.
  cam.Switch = 2;
  // The index counts from 0, so 1 means the second bike.
  switcher.CurrentBikeActive(1);
  EXPECT_FALSE(first.activeControl);
  EXPECT_TRUE(second.activeControl);
  EXPECT_EQ(cam.target.get(), &second.gameObject());
  EXPECT_EQ(cam.Switch, 0);
  EXPECT_EQ(cam.BikerMan, second.bikeSetting.bikerMan);
  ASSERT_EQ(cam.cameraSwitchView.size(), second.bikeSetting.cameraSwitchView.size());
  EXPECT_EQ(cam.cameraSwitchView[0], second.bikeSetting.cameraSwitchView[0]);

  // Beyond the list: nobody rides, the camera stays.
  cam.Switch = 1;
  // The list has two entries, so 7 is out of range. The second bike was under control until now
  // and must lose it too.
  switcher.CurrentBikeActive(7);
  EXPECT_FALSE(first.activeControl);
  EXPECT_FALSE(second.activeControl);
  EXPECT_EQ(cam.target.get(), &second.gameObject());
  EXPECT_EQ(cam.Switch, 1);
}

TEST(RearLookAtTest, TurnsAwayFromItsTarget) {
  dl::Engine engine;
  dl::GameObject& root = engine.createObject("Root");
  dl::GameObject& target = engine.createObject("Target", &root.transform());
  dl::GameObject& mirror = engine.createObject("Mirror", &root.transform());
  target.transform().setLocalPosition({0.0f, 0.0f, 5.0f});
  mirror.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
  auto& look = mirror.addComponent<RearLookAt>();
  look.target = target;
  // With this at zero, the expected direction follows from the two local positions alone.
  look.position = {0.0f, 0.0f, 0.0f};
  engine.step(1.0f / 60.0f);
  // Along own position minus the target's: (1, 0, -5), away from the target.
  const dl::Vec3 f = mirror.transform().localRotation() * dl::kVecForward;
  EXPECT_VEC3_NEAR(f, glm::normalize(dl::Vec3(1.0f, 0.0f, -5.0f)), 1e-5f);
}

}  // namespace
}  // namespace game::test
