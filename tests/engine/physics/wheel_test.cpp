#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/physics/wheel_collider.h"
#include "physics_scene.h"
#include "support/engine_fixture.h"

namespace dl::test {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;

TEST(WheelFrictionCurve, PassesThroughItsPointsAndIsFlatBeyond) {
  struct Case {
    WheelFrictionCurve curve;
    float slip;
    float expected;
  };
  WheelFrictionCurve side{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  WheelFrictionCurve soft{0.4f, 1.0f, 0.8f, 0.5f, 1.0f / 3.0f};
  const Case cases[] = {{{}, 0.0f, 0.0f},
                        {{}, 0.4f, 1.0f},
                        {{}, -0.4f, 1.0f},
                        {{}, 0.8f, 0.5f},
                        {{}, 2.0f, 0.5f},
                        {{}, 50.0f, 0.5f},
                        {{}, 0.2f, 0.75f},
                        {side, 0.2f, 1.0f},
                        {side, 0.5f, 0.75f},
                        {side, 3.0f, 0.75f},
                        {side, 0.35f, 0.875f},
                        {soft, 0.4f, 1 / 3.0f},
                        {soft, 5.0f, 0.5f / 3},
                        // A quarter of the way from peak to asymptote the smooth step has
                        // fallen 5/32 of the drop (a straight line would be at 1/4 of it).
                        {{}, 0.5f, 1.0f - 0.5f * 5 / 32},
                        {{}, 0.7f, 0.5f + 0.5f * 5 / 32}};
  for (const Case& c : cases)
    EXPECT_NEAR(c.curve.evaluate(c.slip), c.expected, 1e-5f) << "slip " << c.slip;
  // Flat on both sides of the peak and into the asymptote: no kink in the tyre force there.
  const WheelFrictionCurve standard;
  for (float joint : {standard.extremumSlip, standard.asymptoteSlip}) {
    const float h = 5e-4f;
    EXPECT_NEAR(standard.evaluate(joint - h), standard.evaluate(joint), 1e-5f) << joint;
    EXPECT_NEAR(standard.evaluate(joint + h), standard.evaluate(joint), 1e-5f) << joint;
  }
  // Rises to the extremum, then falls monotonically to the asymptote.
  WheelFrictionCurve curve;
  float last = 0;
  for (float s = 0.01f; s <= 0.4f; s += 0.01f) {
    EXPECT_GT(curve.evaluate(s), last);
    last = curve.evaluate(s);
  }
  for (float s = 0.41f; s <= 0.8f; s += 0.01f) {
    EXPECT_LE(curve.evaluate(s), last + 1e-6f);
    last = curve.evaluate(s);
  }
}

class WheelTest : public EngineFixture {
 protected:
  // Whole fixed steps, one per frame.
  void stepFor(double seconds) {
    stepFrames(static_cast<int>(std::lround(seconds / kStep)), kStep);
  }
};

TEST_F(WheelTest, BodyRestsAtTheTargetPositionWithEachWheelCarryingItsWeightShare) {
  // Statics: the front wheel carries M * (z_com - z_rear) / (z_front - z_rear) of the mass, the
  // z being where the centre of mass and the two contacts lie along the ground. Whatever the
  // mass, its balance and the spring, the springs rest at the target position.
  struct Case {
    float comZ, target, mass, spring;
  };
  const Case cases[] = {{0.0f, 0.5f, 150, 35000},  {0.25f, 0.5f, 150, 35000},
                        {-0.3f, 0.5f, 150, 35000}, {0.0f, 0.3f, 220, 35000},
                        {0.1f, 0.7f, 90, 20000},   {0.0f, 0.0f, 150, 35000}};
  for (const Case& k : cases) {
    Engine e;
    flatGround(e);
    TwoWheeler bike(e, {0, TwoWheeler::heightAt(0.02f), 0});
    bike.body->setMass(k.mass);
    bike.body->setCenterOfMass({0, 0, k.comZ});
    for (WheelCollider* w : {bike.front, bike.rear}) {
      w->suspensionSpring.targetPosition = k.target;
      w->suspensionSpring.spring = k.spring;
    }
    for (int i = 0; i < 150; ++i)
      e.step(kStep);
    WheelHit front, rear;
    ASSERT_TRUE(bike.front->getGroundHit(front));
    ASSERT_TRUE(bike.rear->getGroundHit(rear));
    const float com = (bike.position() + bike.body->rotation() * Vec3(0, 0, k.comZ)).z;
    const float frontShare = k.mass * (com - rear.point.z) / (front.point.z - rear.point.z);
    const float rearShare = k.mass - frontShare;
    for (auto [wheel, hit, share] :
         {std::tuple{bike.front, front, frontShare}, std::tuple{bike.rear, rear, rearShare}}) {
      EXPECT_NEAR(wheel->compression(), k.target * TwoWheeler::kTravel, 2e-3f)
          << "com z " << k.comZ << ", target " << k.target << ", mass " << k.mass;
      EXPECT_NEAR(hit.force, share * kG, 0.01f * share * kG) << "com z " << k.comZ;
    }
  }
}

TEST_F(WheelTest, LoadedBodyAtRestNeitherCreepsNorJitters) {
  flatGround(engine);
  TwoWheeler bike(engine, {0, TwoWheeler::heightAt(0.0f) + 0.05f, 0});  // dropped a little
  stepFor(2.0);
  const Vec3 start = bike.position();
  const float compression = bike.front->compression();
  float maxSpeed = 0, maxSpin = 0, maxCompressionChange = 0;
  for (int i = 0; i < 500; ++i) {  // 10 s
    step(kStep);
    maxSpeed = std::max(maxSpeed, bike.speed());
    maxSpin = std::max(maxSpin, glm::length(bike.body->angularVelocity()));
    maxCompressionChange =
        std::max(maxCompressionChange, std::abs(bike.front->compression() - compression));
  }
  EXPECT_LT(glm::length(bike.position() - start), 0.01f);
  EXPECT_LT(maxSpeed, 1e-3f);
  EXPECT_LT(maxSpin, 1e-3f);
  EXPECT_LT(maxCompressionChange, 1e-4f);
  EXPECT_LT(std::abs(bike.rear->rpm()), 0.1f);
}

TEST_F(WheelTest, MotorTorqueAcceleratesTheBodyAndSpinsTheWheel) {
  flatGround(engine);
  TwoWheeler bike(engine, {0, TwoWheeler::heightAt(0.021f), 0});
  stepFor(1.0);
  const float torque = 100;  // N m, well inside the tyre's grip
  bike.rear->motorTorque = torque;
  stepFor(2.0);
  // Both wheels roll: a = (T / r) / (M + 2 I / r^2).
  const float r = TwoWheeler::kRadius;
  const float a = (torque / r) / (TwoWheeler::kMass + 2 * TwoWheeler::inertia() / (r * r));
  const Vec3 v = bike.body->velocity();
  EXPECT_NEAR(v.z, a * 2.0f, 0.05f * a * 2.0f);
  EXPECT_NEAR(v.x, 0, 0.01f);
  // The tyres roll with the ground: rpm = v / r in revolutions per minute.
  const float rpm = v.z / r * 60 / (2 * 3.14159265f);
  EXPECT_NEAR(bike.rear->rpm(), rpm, 0.03f * rpm);
  EXPECT_NEAR(bike.front->rpm(), rpm, 0.03f * rpm);
  WheelHit hit;
  ASSERT_TRUE(bike.rear->getGroundHit(hit));
  EXPECT_LT(hit.forwardSlip, 0);  // driving slip is negative
}

TEST_F(WheelTest, AHeldBodysWheelsDoNotWindUpUnderMotorTorque) {
  // A kinematic body cannot be driven, so the motor's torque must not spin its wheels up: they
  // would release the body with a wheel at full revs.
  flatGround(engine);
  TwoWheeler bike(engine, {0, TwoWheeler::heightAt(0.02f), 0});
  stepFor(1.0);
  bike.body->setKinematic(true);
  bike.rear->motorTorque = 400;
  stepFor(3.0);
  EXPECT_NEAR(bike.rear->rpm(), 0.0f, 0.5f);
  bike.body->setKinematic(false);
  bike.rear->motorTorque = 0;
  stepFor(0.2);
  EXPECT_LT(bike.speed(), 0.05f) << "the released body was kicked forward";
}

TEST_F(WheelTest, BrakeStopsTheBodyWithoutReversingTheSpin) {
  flatGround(engine);
  TwoWheeler bike(engine, {0, TwoWheeler::heightAt(0.021f), 0});
  stepFor(0.5);
  bike.body->setVelocity({0, 0, 8});
  stepFor(0.2);
  for (float brake : {600.0f, 1e7f}) {
    bike.body->setVelocity({0, 0, 8});
    bike.front->brakeTorque = bike.rear->brakeTorque = brake;
    bool reversed = false;
    int steps = 0;
    while (bike.body->velocity().z > 1e-3f && steps < 500) {
      step(kStep);
      ++steps;
      reversed |= bike.front->rpm() < -1e-3f || bike.rear->rpm() < -1e-3f;
    }
    EXPECT_FALSE(reversed) << "brake " << brake;
    EXPECT_LT(steps, 500) << "brake " << brake;
    // The tyres cannot decelerate the body faster than their grip allows: 8 m/s at g * mu = 9.81.
    EXPECT_GE(steps * kStep, 8 / (kG * 1.0f) - 0.1f) << "brake " << brake;
    stepFor(2.0);
    EXPECT_LT(bike.speed(), 1e-3f) << "brake " << brake;
    EXPECT_EQ(bike.rear->rpm(), 0) << "brake " << brake;
    bike.front->brakeTorque = bike.rear->brakeTorque = 0;
  }
}

TEST_F(WheelTest, BrakeHoldsOnASlopeAndFreeWheelsRollDown) {
  const float slope = 10;  // degrees, rising towards +z
  const Quat tilt = Euler(-slope, 0, 0);
  staticBox(engine, {0, 0, 0}, {20, 1, 60}, tilt);
  // On the slope, 0.5 m (the box's half height) above its centre plane.
  const Vec3 up = tilt * kVecUp;
  TwoWheeler bike(engine, up * (0.5f + TwoWheeler::heightAt(0.02f)), tilt);
  bike.front->brakeTorque = bike.rear->brakeTorque = 2000;
  stepFor(2.0);
  Vec3 start = bike.position();
  stepFor(5.0);
  EXPECT_LT(glm::length(bike.position() - start), 0.01f);
  EXPECT_LT(bike.speed(), 1e-3f);

  // Without brakes it rolls down at g sin(theta) M / (M + 2 I / r^2): no false grip.
  bike.front->brakeTorque = bike.rear->brakeTorque = 0;
  stepFor(2.0);
  const float r = TwoWheeler::kRadius;
  const float a = kG * std::sin(glm::radians(slope)) * TwoWheeler::kMass /
                  (TwoWheeler::kMass + 2 * TwoWheeler::inertia() / (r * r));
  EXPECT_NEAR(bike.speed(), a * 2.0f, 0.05f * a * 2.0f);
  EXPECT_LT(glm::dot(bike.body->velocity(), tilt * kVecForward), 0);
}

TEST_F(WheelTest, GroundHitReportsContactColliderDirectionsAndSlip) {
  BoxCollider& ground = flatGround(engine);
  ground.gameObject().setTag("street");
  TwoWheeler bike(engine, {0, TwoWheeler::heightAt(0.021f), 0});
  stepFor(1.0);
  bike.front->steerAngle = 90;  // now rolls along +x
  bike.body->setVelocity({1.5f, 0, 0});
  step(kStep);
  WheelHit front, rear;
  ASSERT_TRUE(bike.front->getGroundHit(front));
  ASSERT_TRUE(bike.rear->getGroundHit(rear));
  EXPECT_EQ(front.collider, &ground);
  EXPECT_EQ(front.collider->tag(), "street");
  EXPECT_NEAR(front.point.y, 0, 1e-4f);
  EXPECT_NEAR(front.point.z, TwoWheeler::kWheelZ, 0.01f);
  EXPECT_VEC3_NEAR(front.normal, kVecUp, 1e-4f);
  EXPECT_VEC3_NEAR(front.forwardDir, kVecRight, 1e-3f);
  EXPECT_VEC3_NEAR(rear.forwardDir, kVecForward, 1e-3f);
  EXPECT_VEC3_NEAR(rear.sidewaysDir, kVecRight, 1e-3f);
  // The rear tyre slides to its right: a large positive sideways slip; the steered front rolls.
  EXPECT_GT(rear.sidewaysSlip, 1.0f);
  EXPECT_NEAR(front.sidewaysSlip, 0, 0.05f);

  Vec3 pos;
  Quat rot;
  bike.front->getWorldPose(pos, rot);
  EXPECT_NEAR(pos.y, TwoWheeler::kRadius, 0.01f);  // the wheel's centre sits one radius up
  EXPECT_VEC3_NEAR(rot * kVecForward, kVecRight, 0.05f);
}

TEST_F(WheelTest, DisabledWheelLeavesTheGround) {
  flatGround(engine);
  TwoWheeler bike(engine, {0, TwoWheeler::heightAt(0.021f), 0});
  stepFor(1.0);
  bike.front->setEnabled(false);
  bike.rear->setEnabled(false);
  stepFor(2.0);
  EXPECT_FALSE(bike.front->isGrounded());
  WheelHit hit;
  EXPECT_FALSE(bike.rear->getGroundHit(hit));
  EXPECT_NEAR(bike.position().y, 0.2f, 0.01f);  // down on its own box collider
  bike.front->setEnabled(true);
  bike.rear->setEnabled(true);
  stepFor(0.1);
  EXPECT_TRUE(bike.front->isGrounded());
}

TEST_F(WheelTest, DestroyedGroundIsForgottenAtOnce) {
  BoxCollider& ground = flatGround(engine);
  TwoWheeler bike(engine, {0, TwoWheeler::heightAt(0.021f), 0});
  stepFor(0.5);
  ASSERT_TRUE(bike.rear->isGrounded());
  destroy(ground.gameObject());
  step(kStep);  // freed at the end of this frame
  WheelHit hit;
  EXPECT_FALSE(bike.rear->getGroundHit(hit));  // no hit naming the freed collider
  EXPECT_FALSE(bike.front->isGrounded());
}

}  // namespace
}  // namespace dl::test
