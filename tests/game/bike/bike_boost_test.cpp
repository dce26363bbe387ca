// The boost: arming, the conditions to run, the drain, the wide view.
#include "bike_fixture.h"
#include "engine/render/camera.h"

namespace game::test {
namespace {

class BikeBoost : public BikeFixture {
 protected:
  // A manual bike in the given gear at speed, boost button held, with a camera to widen.
  void rollingInGear(int gear, float speedUnits) {
    makeBike(manualTuning());
    bike().currentGear = gear;
    bike().NeutralGear = false;
    dl::GameObject& cam = createObject("MainCamera");
    camera_ = &cam.addComponent<dl::Camera>();
    bike().FOV = *camera_;
    hold(1.0f);
    input().pressKey(dl::Key::LeftShift);
    setForwardSpeed(speedUnits);
  }
  // Keeps the bike at a steady speed so only the boost rules change between steps.
  void stepsAt(int n, float speedUnits) {
    for (int i = 0; i < n; ++i) {
      setForwardSpeed(speedUnits);
      steps(1);
    }
  }
  dl::Camera* camera_ = nullptr;
};

TEST_F(BikeBoost, NeedsSecondGearAndSpeedAboveTen) {
  const struct {
    int gear;
    float speed;
    bool boosts;
  } cases[] = {{1, 40.0f, false}, {2, 9.0f, false}, {2, 12.0f, true}, {4, 60.0f, true}};
  for (const auto& c : cases) {
    restartEngine();
    rollingInGear(c.gear, c.speed);
    stepsAt(3, c.speed);
    EXPECT_EQ(bike().shifting, c.boosts) << "gear " << c.gear << " speed " << c.speed;
    EXPECT_EQ(bike().powerShift < 100.0f, c.boosts);
  }
}

TEST_F(BikeBoost, DrainsTwentyPerSecondWithTwoWheelsAndStopsWhenEmpty) {
  rollingInGear(3, 50.0f);
  stepsAt(1, 50.0f);  // the first block arms it, the second runs it
  ASSERT_TRUE(bike().shifting);
  const float start = bike().powerShift;
  stepsAt(50, 50.0f);
  EXPECT_NEAR(start - bike().powerShift, 20.0f, 1e-3f);
  EXPECT_FLOAT_EQ(bike().curTorque, bike().bikeSetting.shiftPower);

  // A full bar lasts 5 s; then the block that finds it empty disarms the boost.
  stepsAt(250, 50.0f);
  EXPECT_FLOAT_EQ(bike().powerShift, 0.0f);
  stepsAt(2, 50.0f);
  EXPECT_FALSE(bike().shifmotor);
  EXPECT_FALSE(bike().shifting);
  EXPECT_FLOAT_EQ(bike().curTorque, bike().bikeSetting.bikePower);

  // It re-arms only above 20.
  bike().addBoost(15.0f);
  stepsAt(5, 50.0f);
  EXPECT_FALSE(bike().shifting);
  bike().addBoost(10.0f);
  stepsAt(1, 50.0f);
  EXPECT_TRUE(bike().shifting);
}

TEST_F(BikeBoost, FlagsTheBoostViewAndLeavesTheFieldOfViewToTheCamera) {
  rollingInGear(2, 40.0f);
  const float before = camera_->fieldOfView;
  stepsAt(2, 40.0f);
  ASSERT_TRUE(bike().isBoostFOV);
  stepsAt(75, 40.0f);
  EXPECT_FLOAT_EQ(camera_->fieldOfView, before);  // the follow camera widens it
  input().releaseKey(dl::Key::LeftShift);
  stepsAt(1, 40.0f);
  EXPECT_FALSE(bike().isBoostFOV);
}

TEST_F(BikeBoost, ExhaustFollowsTheBoost) {
  rollingInGear(3, 50.0f);
  stepsAt(100, 50.0f);
  EXPECT_NEAR(bike().bikeParticles.shiftParticle1->rate, 50.0f, 0.5f);
  EXPECT_NEAR(bike().bikeParticles.shiftParticle2->rate, 50.0f, 0.5f);
  input().releaseKey(dl::Key::LeftShift);
  stepsAt(100, 50.0f);
  EXPECT_NEAR(bike().bikeParticles.shiftParticle1->rate, 0.0f, 0.5f);
}

}  // namespace
}  // namespace game::test
