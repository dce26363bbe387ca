// The body in the air and on the ground: centre of mass, drag, the air force, suspension
// nodes, wheelie, roll, lean, and the speed-lines effect.
#include <cmath>

#include "bike_fixture.h"
#include "engine/render/mesh.h"

namespace game::test {
namespace {

using BikeBody = BikeFixture;

TEST_F(BikeBody, BothWheelsInTheAirPullTheBikeDownHalfFromEachWheelsPass) {
  makeBike();
  body().transform().setPosition({0.0f, 30.0f, 0.0f});  // far above the street
  steps(2);
  ASSERT_FALSE(front().isGrounded());
  ASSERT_FALSE(rear().isGrounded());
  EXPECT_FALSE(bike().grounded);
  EXPECT_VEC3_NEAR(body().centerOfMass(), dl::Vec3(0.0f, 0.2f, 0.0f), 1e-6f);
  EXPECT_FLOAT_EQ(body().angularDrag(), 1.0f);

  // Gravity plus the air pull, half of it from each wheel's pass.
  const float before = body().velocity().y;
  steps(1);
  const float dv = body().velocity().y - before;
  const float expected = -(9.81f + bike().bikeSetting.airPull) * kStep;
  ASSERT_GT(bike().bikeSetting.airPull, 0.0f);
  EXPECT_NEAR(dv, expected, 0.02f * std::fabs(expected));

  for (const WheelComponent& w : bike().wheels)
    EXPECT_FLOAT_EQ(w.axle->transform().localPosition().y,
                    w.startPos.y - bike().bikeWheels.setting.Distance);
}

TEST_F(BikeBody, AFrontWheelUpInAWheelieAddsNoAirForce) {
  makeBike();
  steps(50);  // settled on both wheels
  ASSERT_TRUE(front().isGrounded());
  bike().Wheelie = 10.0f;
  steps(1);
  EXPECT_VEC3_NEAR(body().centerOfMass(), bike().bikeSetting.shiftCentre, 1e-6f);
  EXPECT_FLOAT_EQ(body().angularDrag(), 10.0f);
  EXPECT_TRUE(bike().grounded);  // the rear wheel, processed last
  const WheelComponent& f = bike().wheels[0];
  EXPECT_FLOAT_EQ(f.axle->transform().localPosition().y,
                  f.startPos.y - bike().bikeWheels.setting.Distance);
}

TEST_F(BikeBody, SuspensionNodesPutTheWheelMeshesOnTheGround) {
  makeBike();
  steps(100);
  for (const WheelComponent& w : bike().wheels) {
    dl::WheelHit hit;
    ASSERT_TRUE(w.collider->getGroundHit(hit));
    const float above = glm::dot(w.wheel->transform().position() - hit.point, dl::kVecUp);
    EXPECT_NEAR(above, bike().bikeWheels.setting.Radius, 0.02f);
    EXPECT_FLOAT_EQ(w.collider->transform().localPosition().x, 0.0f);
  }
}

TEST_F(BikeBody, WheelieGrowsWhileBoostingAndFallsBackAt78PerSecond) {
  makeBike(manualTuning());
  bike().currentGear = 3;
  bike().NeutralGear = false;
  input().pressKey(dl::Key::LeftShift);
  hold(1.0f);
  const float max = bike().bikeSetting.maxWheelie;
  bool passedMax = false;
  for (int i = 0; i < 150; ++i) {
    setForwardSpeed(50.0f);
    const float before = std::min(bike().Wheelie, max);
    steps(1);
    if (!bike().shifting) continue;
    // 30 degrees per second at speed 50, scaled by 50 / speed.
    const float grow = 30.0f * kStep / (bike().speed / 50.0f);
    ASSERT_NEAR(bike().Wheelie, before + grow, 1e-3f) << "frame " << i;
    passedMax = passedMax || bike().Wheelie > max;
    ASSERT_LE(bike().Wheelie, max + grow + 1e-3f);
  }
  EXPECT_TRUE(passedMax);

  input().releaseKey(dl::Key::LeftShift);
  setForwardSpeed(50.0f);
  steps(1);
  const float start = std::min(bike().Wheelie, max);
  steps(10);
  EXPECT_NEAR(start - bike().Wheelie, 78.0f * 10 * kStep, 1e-3f);
}

TEST_F(BikeBody, RollIsDrivenUprightOrTo180WhenUpsideDown) {
  const struct {
    float roll, expected;
  } cases[] = {{30.0f, 0.0f}, {330.0f, 0.0f}, {150.0f, 180.0f}, {200.0f, 180.0f}};
  for (const auto& c : cases) {
    restartEngine();
    makeBike();
    body().transform().setPositionAndRotation({0.0f, 30.0f, 0.0f}, dl::Euler(0.0f, 40.0f, c.roll));
    steps(2);  // the frame step asks, the next physics step turns
    const dl::Vec3 e = bike().transform().eulerAngles();
    EXPECT_NEAR(std::fabs(dl::Mathf::DeltaAngle(e.z, c.expected)), 0.0f, 0.5f) << c.roll;
    EXPECT_NEAR(std::fabs(dl::Mathf::DeltaAngle(e.y, 40.0f)), 0.0f, 0.5f) << c.roll;
    EXPECT_FLOAT_EQ(bike().flipRotate, c.expected) << c.roll;
  }
}

TEST_F(BikeBody, BodyLeansIntoTurnsWithSpeed) {
  makeBike();
  ride(3.0);
  bike().steer = 1.0f;
  const float before = bike().MotorRotation;
  hold(1.0f, 1.0f);
  steps(30);
  // Steering right turns the handlebar by -steer x lock and leans the body the same way.
  EXPECT_LT(bike().steer2, -20.0f);
  EXPECT_LT(bike().MotorRotation, before - 5.0f);
  const dl::Vec3 lean = bike().bikeSetting.MainBody->transform().localEulerAngles();
  EXPECT_NEAR(dl::Mathf::DeltaAngle(0.0f, lean.z), bike().MotorRotation, 1.0f);
}

TEST_F(BikeBody, WheelsLeanWithTheBodyAndTheFrontWheelSteers) {
  makeBike();
  steps(20);
  const dl::Vec3 rearAxis0 = bike().wheels[1].wheel->transform().right();
  bike().steer = 1.0f;
  hold(0.0f, 1.0f);
  setForwardSpeed(60.0f);
  steps(25);
  // The front wheel turns with the handlebar, to the side the bike steers.
  const dl::Vec3 frontForward = bike().wheels[0].wheel->transform().forward();
  const dl::Vec3 bodyForward = forward();
  const float turned = glm::degrees(std::acos(
      std::clamp(glm::dot(glm::normalize(frontForward), glm::normalize(bodyForward)), -1.f, 1.f)));
  EXPECT_GT(turned, 3.0f);
  // (The wheel spins about its own right axis, so that axis shows the steering alone.)
  EXPECT_LT(glm::dot(bike().wheels[0].wheel->transform().right(), bodyForward), 0.0f);
  // The rear wheel's axle tilts with the leaned body while the rigid body stays upright.
  ASSERT_GT(std::fabs(bike().MotorRotation), 3.0f);
  const float tilt = glm::degrees(std::asin(std::clamp(
      glm::dot(bike().wheels[1].wheel->transform().right(), bike().transform().up()), -1.f, 1.f)));
  EXPECT_NEAR(std::fabs(tilt), std::fabs(bike().MotorRotation), 1.0f);
  EXPECT_NEAR(glm::dot(rearAxis0, dl::kVecUp), 0.0f, 1e-3f);
}

TEST_F(BikeBody, SpeedLinesFadeInAbove100AndOutBelow) {
  makeBike();
  dl::GameObject& lines = *bike().SpeedEffect;
  auto shown = [&] {
    return lines.transform()
        .find("SpeedLines")
        ->gameObject()
        .getComponent<dl::MeshRenderer>()
        ->material->color.a;
  };
  float last = 0;
  for (int i = 0; i < 30; ++i) {  // steadily in, never off for a frame
    setForwardSpeed(120.0f);
    steps(1);
    ASSERT_TRUE(lines.activeSelf()) << "frame " << i;
    EXPECT_GE(shown(), last);
    last = shown();
  }
  EXPECT_FLOAT_EQ(last, 1.0f);
  for (int i = 0; i < 30 && lines.activeSelf(); ++i) {
    setForwardSpeed(90.0f);
    steps(1);
    if (lines.activeSelf()) {
      EXPECT_LT(shown(), last);
    }
    last = shown();
  }
  EXPECT_FALSE(lines.activeSelf());
}

}  // namespace
}  // namespace game::test
