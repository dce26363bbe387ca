// Surface effects, the engine sound layers, touch input and the crash set-up.
#include <memory>
#include <stdexcept>

#include "bike_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_emitter.h"
#include "game/audio/sounds/engine_sounds.h"
#include "game/bike/surface_dust.h"

namespace game::test {
namespace {

dl::AudioClipPtr clip(const char* name) {
  auto c = std::make_shared<dl::AudioClip>();
  c->name = name;
  c->pcm.assign(44100, 0);
  return c;
}

class BikeEffects : public BikeFixture {
 protected:
  // The bike on a street, with a dirt patch and an unknown surface ahead.
  void makeSurfaceBike() {
    BikeTuning t = arcadeBikeTuning();
    for (HitGround& h : t.setting.hitGround) {
      h.brakeSound = clip("skid");
      h.groundSound = clip("roll");
    }
    makeBike(t, 80.0f);  // street up to z = 60
    build([&](dl::Engine& e) {
      TrackSlab dirt;
      dirt.name = "Dirt";
      dirt.tag = "dirt";
      dirt.center = {0.0f, -0.5f, 90.0f};
      dirt.size = {30.0f, 1.0f, 60.0f};
      addSlab(e, dirt);
      TrackSlab ice = dirt;
      ice.name = "Ice";
      ice.tag = "ice";
      ice.center.z = 150.0f;
      addSlab(e, ice);
    });
  }
  dl::ParticleEmitter& dust(int i) {
    return *bike().Particle[i]->getComponent<dl::ParticleEmitter>();
  }
  dl::AudioSource& sound(int i) { return *bike().Particle[i]->getComponent<dl::AudioSource>(); }
  const HitGround& surface(const char* tag) {
    for (const HitGround& h : bike().bikeSetting.hitGround)
      if (h.tag == tag) return h;
    throw std::runtime_error("no surface");
  }
  void rideTo(float z) {
    ride(30.0, [&] { return bike().transform().position().z > z; });
  }
};

TEST_F(BikeEffects, EachWheelGetsItsOwnEffectOnFirstContact) {
  makeSurfaceBike();
  EXPECT_FALSE(bike().Particle[0]);
  steps(2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(bike().Particle[i]) << i;
    EXPECT_EQ(bike().Particle[i]->name(), "WheelParticle");
    EXPECT_EQ(bike().Particle[i]->transform().parent(), &bike().transform());
  }
  EXPECT_FALSE(bike().Particle[2]);
  EXPECT_NE(bike().Particle[0].get(), bike().Particle[1].get());
}

TEST_F(BikeEffects, DustOnDirtSkidOnStreetNothingOnUnknownGround) {
  makeSurfaceBike();
  rideTo(5.0f);
  // Rolling on the street: no dust, the rolling sound queued, street colour.
  EXPECT_FALSE(dust(1).emissionEnabled);
  EXPECT_EQ(sound(1).clip->name, "roll");
  EXPECT_EQ(dust(1).startColor, surface("street").brakeColor);

  // Handbrake on the street: the rear wheel skids and smokes, louder with speed.
  input().pressKey(dl::Key::Space);
  steps(1);
  EXPECT_TRUE(dust(1).emissionEnabled);
  EXPECT_EQ(sound(1).clip->name, "skid");
  EXPECT_FLOAT_EQ(sound(1).volume, std::clamp(bike().speed / 60.0f, 0.0f, 1.0f));
  EXPECT_FALSE(dust(0).emissionEnabled);  // the front wheel only skids while braking back
  input().releaseKey(dl::Key::Space);

  rideTo(75.0f);  // well onto the dirt, at speed
  ASSERT_GT(bike().speed, 5.0f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(dust(i).emissionEnabled) << i;
    EXPECT_LT(sound(i).volume, 0.01f) << i << ": the rolling is the bike's rolling channel";
    EXPECT_EQ(dust(i).startColor, surface("dirt").brakeColor) << i;
  }

  rideTo(140.0f);  // on ground no entry knows: colour and clip stay as the dirt left them
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(dust(i).emissionEnabled) << i;
    EXPECT_EQ(dust(i).startColor, surface("dirt").brakeColor) << i;
  }
  input().pressKey(dl::Key::Space);
  steps(1);
  EXPECT_TRUE(dust(1).emissionEnabled);  // a skid still smokes
  EXPECT_EQ(dust(1).startColor, surface("dirt").brakeColor);
}

TEST_F(BikeEffects, DustTakesTheColourOfTheGroundItsLevelKnows) {
  makeSurfaceBike();
  // The dirt patch belongs to a sandy level; the street to none.
  dl::GameObject& level = createObject("Level");
  SurfaceDust& table = level.addComponent<SurfaceDust>();
  dl::GameObject& sand = *find("Dirt");
  sand.transform().setParent(&level.transform());
  table.add(sand, "sand");
  rideTo(75.0f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(dust(i).emissionEnabled) << i;
    EXPECT_EQ(dust(i).startColor, *dustColor("sand", false)) << i;
  }
}

TEST(SurfaceDustColour, DryDustWetMudAndSprayByLook) {
  const dl::Color dirt = *dustColor("dirt", false), mud = *dustColor("dirt", true);
  EXPECT_GT(dirt.r, dirt.b);                                            // brown
  EXPECT_LT(mud.r + mud.g + mud.b, 0.6f * (dirt.r + dirt.g + dirt.b));  // much darker
  EXPECT_GT(mud.a, dirt.a);                                             // and thicker
  const dl::Color asphalt = *dustColor("asphalt", false);
  EXPECT_NEAR(asphalt.r, asphalt.b, 0.02f);         // grey
  EXPECT_NE(*dustColor("asphalt", true), asphalt);  // a wet road sprays water, not mud
  EXPECT_GT(dustColor("asphalt", true)->b, asphalt.b);
  EXPECT_FALSE(dustColor("stripes", false));
}

TEST_F(BikeEffects, EngineSoundLayersFollowTheRevs) {
  makeBike(arcadeBikeTuning(), 1000.0f);
  BikeSounds& s = bike().bikeSounds;
  steps(300);  // idling in reverse gear: the idle layer carries the sound
  EXPECT_NEAR(s.IdleEngine->volume, 0.3f, 0.02f);
  EXPECT_NEAR(s.LowEngine->volume, 0.15f, 1e-3f);
  EXPECT_NEAR(s.HighEngine->volume, 0.0f, 1e-3f);

  ride(4.0);  // revving in a forward gear
  const BikeSetting& set = bike().bikeSetting;
  const float pitch = std::clamp(
      (bike().motorRPM - set.idleRPM) / (set.shiftUpRPM - set.idleRPM) + 1.2f, 1.0f, 10.0f);
  EXPECT_FLOAT_EQ(bike().Pitch, pitch);
  EXPECT_FLOAT_EQ(bike().PitchDelay, pitch);
  // The layers sound the note the engine is heard at (engine_note.h).
  const float note = bike().engineNote.pitchFor(float(game::sounds::kLayerFirings));
  EXPECT_FLOAT_EQ(s.HighEngine->pitch, note);
  EXPECT_FLOAT_EQ(s.LowEngine->pitch, note);
  EXPECT_NEAR(s.IdleEngine->volume, 0.0f, 1e-3f);
  if (bike().shiftTime == 0.0f) {
    EXPECT_GT(s.HighEngine->volume, 0.1f);
    EXPECT_LT(s.LowEngine->volume, 0.05f);
  }
  // Each gear change leaves shiftTime 1 or 2, run down by 0.1 per step.
  while (bike().sceneTime() < bike().shiftDelay)  // past the hold of the last change
    steps(1);
  bike().ShiftDown();
  EXPECT_FLOAT_EQ(bike().shiftTime, 2.0f);
  steps(1);
  EXPECT_NEAR(bike().shiftTime, 1.9f, 1e-5f);
}

TEST_F(BikeEffects, TouchModeReadsTheOnScreenControls) {
  BikeTuning t = arcadeBikeTuning();
  t.controlMode = ControlMode::touch;
  makeBike(t);
  bike().accelBack = -0.5f;
  bike().steerAmount = 1.0f;
  bike().brake = true;
  steps(1);
  EXPECT_FLOAT_EQ(bike().accel, 0.5f);  // the back control, inverted by the reverse latch
  EXPECT_FLOAT_EQ(bike().steer, 0.07f);
  EXPECT_TRUE(bike().brake);  // kept as the control wrote it
  bike().accelFwd = 1.0f;
  steps(2);
  EXPECT_EQ(bike().currentGear, 1);
  EXPECT_FLOAT_EQ(bike().steer, 0.21f);

  // Not the controlled bike: no input at all.
  bike().activeControl = false;
  steps(1);
  EXPECT_FLOAT_EQ(bike().accel, 0.0f);
  EXPECT_FLOAT_EQ(bike().steer, 0.0f);
  EXPECT_FALSE(bike().brake);
}

TEST_F(BikeEffects, CrashSwapsWheelsForMeshCollidersAndFreesTheBody) {
  makeBike();
  steps(5);
  bike().crash = true;
  bike().Wheelie = 20.0f;
  steps(1);
  EXPECT_EQ(body().constraints(), dl::kConstraintsNone);
  // The origin as centre of mass, then the airborne rule: switched off, no wheel is grounded.
  EXPECT_VEC3_NEAR(body().centerOfMass(), dl::Vec3(0.0f, 0.2f, 0.0f), 1e-6f);
  for (const WheelComponent& w : bike().wheels) {
    EXPECT_FALSE(w.collider->enabled());
    EXPECT_TRUE(w.wheel->getComponent<dl::Collider>()->enabled());
  }
  EXPECT_FLOAT_EQ(bike().Wheelie, 0.0f);
  EXPECT_ROT_NEAR(bike().bikeSetting.MainBody->transform().localRotation(), dl::Quat(1, 0, 0, 0),
                  0.1f);

  bike().crash = false;
  steps(3);  // the wheels are back on and find the ground
  EXPECT_EQ(body().constraints(), static_cast<unsigned>(dl::kFreezeRotationZ));
  EXPECT_VEC3_NEAR(body().centerOfMass(), bike().bikeSetting.shiftCentre, 1e-6f);
  for (const WheelComponent& w : bike().wheels) {
    EXPECT_TRUE(w.collider->enabled());
    EXPECT_FALSE(w.wheel->getComponent<dl::Collider>()->enabled());
  }
}

}  // namespace
}  // namespace game::test
