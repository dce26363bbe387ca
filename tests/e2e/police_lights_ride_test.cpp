// The ride's bike carries the police light bar: the light key switches it on (flashing red and
// blue, siren audible) and off again (dark, siren muted); the bike-switch is on the bike.
#include "e2e/ride_support.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "game/bike/police_lights.h"
#include "game/gameplay/bike_switch.h"

namespace dl::test {
namespace {

class PoliceLightsRide : public GameRun {
 protected:
  void tap(Key key) {
    engine().input().pressKey(key);
    engine().step(kFrame);
    engine().input().releaseKey(key);
  }
  static bool lit(const Ref<Light>& lamp) {
    const auto* lens = lamp->gameObject().getComponent<MeshRenderer>();
    return lamp->enabled() && lens && lens->enabled();
  }
  static bool dark(const Ref<Light>& lamp) {
    return !lamp->enabled() && !lamp->gameObject().getComponent<MeshRenderer>()->enabled();
  }
};

TEST_F(PoliceLightsRide, LightKeySwitchesTheBarAndItsSirenOnAndOff) {
  startRide(0, 1, true);
  ASSERT_TRUE(runUntil([&] { return bike() != nullptr; }, 30.0));
  GameObject& bikeObject = bike()->gameObject();
  EXPECT_NE(bikeObject.getComponent<game::BikeSwitch>(), nullptr);
  auto* lights = bikeObject.getComponent<game::PoliceLights>();
  ASSERT_NE(lights, nullptr);
  ASSERT_EQ(lights->RedLights.size(), 1u);
  ASSERT_EQ(lights->BlueLights.size(), 1u);
  AudioSource& siren = *lights->policeAudioSource;
  engine().step(kFrame);
  EXPECT_FALSE(lights->activeLight);  // a ride starts dark and quiet
  EXPECT_TRUE(siren.mute);
  EXPECT_TRUE(siren.isPlaying());  // muted but running, so switching on is instant
  EXPECT_TRUE(dark(lights->RedLights[0]) && dark(lights->BlueLights[0]));

  tap(Key::E);
  EXPECT_TRUE(lights->activeLight);
  bool red = false, blue = false, both = false;
  for (int i = 0; i < 40; ++i) {  // a flash cycle lasts 0.6 s
    engine().step(kFrame);
    red = red || lit(lights->RedLights[0]);
    blue = blue || lit(lights->BlueLights[0]);
    both = both || (lit(lights->RedLights[0]) && lit(lights->BlueLights[0]));
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(blue);
  EXPECT_FALSE(both);  // red and blue take turns
  EXPECT_FALSE(siren.mute);
  EXPECT_TRUE(siren.isPlaying());

  tap(Key::E);
  engine().step(kFrame);
  EXPECT_FALSE(lights->activeLight);
  EXPECT_TRUE(siren.mute);
  EXPECT_TRUE(dark(lights->RedLights[0]) && dark(lights->BlueLights[0]));
}

}  // namespace
}  // namespace dl::test
