// What assembly builds: the two physics wheels, their set-up, and the engine sound switches.
#include <memory>

#include "bike_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game::test {
namespace {

using BikeAssembly = BikeFixture;

TEST_F(BikeAssembly, BuildsTwoPhysicsWheelsOnTheCentrePlane) {
  // Starts from the arcade tuning and overrides the values checked below, so the assertions show
  // that they travel from the tuning into the physics wheels.
  BikeTuning t = arcadeBikeTuning();
  t.setting.springs = 30000.0f;
  t.setting.dampers = 3500.0f;
  t.setting.stiffness = 1.3f;
  // In order: radius, mass and suspension distance, as the collider checks below confirm.
  t.wheel = {0.33f, 25.0f, 0.25f};
  engine.build([&](dl::Engine& e) { addStraight(e, 100.0f); });
  BikeBuild where;
  where.position = {0.0f, 0.45f, 0.0f};
  BikeControl& b = buildBike(engine, t, where);
  // This test calls buildBike itself instead of makeBike, so it also has to set the fixture's
  // pointer.
  bike_ = &b;

  const char* names[] = {"WheelFrontWheelCollider", "WheelBackWheelCollider"};
  // Index 0 is the front wheel and 1 the rear, in the order of `names`.
  for (int i = 0; i < 2; ++i) {
    const WheelComponent& w = b.wheels[i];
    ASSERT_TRUE(w.collider);
    dl::WheelCollider& c = *w.collider;
    EXPECT_EQ(c.gameObject().name(), names[i]);
    EXPECT_EQ(c.transform().parent(), &b.transform());
    EXPECT_FLOAT_EQ(c.transform().localPosition().x, 0.0f);
    EXPECT_VEC3_NEAR(c.transform().position(), w.wheel->transform().position(), 1e-5f);
    // The two roles are split: the rear wheel drives and has a steering limit of 0, the front
    // wheel steers and does not drive.
    EXPECT_EQ(w.drive, i == 1);
    EXPECT_FLOAT_EQ(w.maxSteer, i == 0 ? t.setting.maxSteerAngle : 0.0f);
    // No step has run yet, so the axle is still where assembly found it. The suspension tests
    // measure axle travel from this position.
    EXPECT_VEC3_NEAR(w.startPos, w.axle->transform().localPosition(), 1e-6f);
    EXPECT_FLOAT_EQ(c.suspensionDistance, 0.25f);
    EXPECT_FLOAT_EQ(c.suspensionSpring.spring, 30000.0f);
    EXPECT_FLOAT_EQ(c.suspensionSpring.damper, 3500.0f);
    // Compared with a default-constructed spring because the tuning sets spring and damper but
    // leaves the target position alone.
    EXPECT_FLOAT_EQ(c.suspensionSpring.targetPosition, dl::JointSpring{}.targetPosition);
    EXPECT_FLOAT_EQ(c.radius, 0.33f);
    EXPECT_FLOAT_EQ(c.mass, 25.0f);
    const dl::WheelFrictionCurve& fw = c.forwardFriction;
    EXPECT_FLOAT_EQ(fw.extremumSlip, 0.4f);
    EXPECT_FLOAT_EQ(fw.asymptoteSlip, 0.8f);
    EXPECT_FLOAT_EQ(fw.asymptoteValue, 0.5f);
    EXPECT_FLOAT_EQ(fw.stiffness, 1.3f);
    const dl::WheelFrictionCurve& sw = c.sidewaysFriction;
    EXPECT_FLOAT_EQ(sw.extremumSlip, 0.2f);
    EXPECT_FLOAT_EQ(sw.asymptoteSlip, 0.5f);
    EXPECT_FLOAT_EQ(sw.asymptoteValue, 0.75f);
    EXPECT_FLOAT_EQ(sw.extremumValue, dl::WheelFrictionCurve{}.extremumValue);
  }
  EXPECT_EQ(b.myRigidbody.get(), b.getComponent<dl::RigidBody>());
  // The handlebar's rotation at assembly is kept as its neutral pose; the check allows 0.1 for
  // rounding.
  EXPECT_ROT_NEAR(b.SteerRotation, b.bikeSetting.bikeSteer->transform().localRotation(), 0.1f);
}

TEST_F(BikeAssembly, MissingNodeIsLoggedNotFatal) {
  // A bike object without its scene nodes: assembly stops at the first missing one.
  BikeControl* b = nullptr;
  engine.build([&](dl::Engine& e) {
    dl::GameObject& o = e.createObject("Bare");
    o.addComponent<dl::RigidBody>();
    // The component is added with its scene nodes unset. Assembly is attempted within build, so
    // its message can be looked for as soon as build returns.
    b = &o.addComponent<BikeControl>();
  });
  EXPECT_TRUE(dl::logContains("BikeControl: assembly needs bikeSetting.bikeSteer"));
  EXPECT_FALSE(b->wheels[0].collider);
  EXPECT_FALSE(b->NeutralGear);  // written before the failure, kept
  stepFrames(3, kStep);          // every step fails the same way and nothing crashes
  // This message comes from the physics step, not from assembly, and shows that the step also
  // checks for its wheels before using them.
  EXPECT_TRUE(dl::logContains("BikeControl: physics step needs physics wheel"));
}

TEST_F(BikeAssembly, TurnOffSoundsStopsOnlyTheThreeEngineLayers) {
  makeBike();
  auto clip = std::make_shared<dl::AudioClip>();
  // Three seconds of silence, looped below, so a channel cannot fall quiet by reaching the end of
  // its clip.
  clip->pcm.assign(44100 * 3, 0);
  BikeSounds& s = bike().bikeSounds;
  for (auto* ch : {&s.IdleEngine, &s.LowEngine, &s.HighEngine, &s.nitro, &s.switchGear}) {
    (*ch)->clip = clip;
    (*ch)->loop = true;
    (*ch)->play();
  }
  steps(1);
  bike().TurnOffSounds();
  steps(1);
  EXPECT_FALSE(s.IdleEngine->isPlaying());
  EXPECT_FALSE(s.LowEngine->isPlaying());
  EXPECT_FALSE(s.HighEngine->isPlaying());
  // The gear-change channel was started just like the engine layers, so its still playing shows
  // that the switch does not reach past them.
  EXPECT_TRUE(s.switchGear->isPlaying());
  bike().TurnOnSounds();
  steps(1);
  EXPECT_TRUE(s.IdleEngine->isPlaying());
  EXPECT_TRUE(s.HighEngine->isPlaying());
}

}  // namespace
}  // namespace game::test
