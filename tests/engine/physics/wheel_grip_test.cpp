#include <gtest/gtest.h>

#include <cmath>

#include "physics_scene.h"
#include "support/engine_fixture.h"

namespace dl::test {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;

class WheelGripTest : public EngineFixture {
 protected:
  void stepFor(double seconds) {
    stepFrames(static_cast<int>(std::lround(seconds / kStep)), kStep);
  }
};

TEST_F(WheelGripTest, SidewaysPushIsHeldWithinGripAndSlidesBeyond) {
  // Peak side grip is extremumValue * stiffness = 1: the tyres hold up to M * g sideways.
  struct Case {
    float share;  // of M * g
    bool slides;
  };
  for (Case c : {Case{0.5f, false}, Case{1.5f, true}}) {
    Engine e;
    flatGround(e);
    TwoWheeler bike(e, {0, TwoWheeler::heightAt(0.021f), 0});
    bike.front->brakeTorque = bike.rear->brakeTorque = 1000;
    for (int i = 0; i < 50; ++i)
      e.step(kStep);
    auto& push = bike.root->addComponent<ConstantForce>();
    push.force = {c.share * TwoWheeler::kMass * kG, 0, 0};
    const Vec3 start = bike.position();
    for (int i = 0; i < 100; ++i)
      e.step(kStep);
    const float moved = bike.position().x - start.x;
    if (c.slides) {
      // Sliding, the tyres give their asymptote (0.5 here) against a push of 1.5 M g.
      EXPECT_NEAR(bike.body->velocity().x, (1.5f - 0.5f) * kG * 2.0f, 2.0f) << c.share;
    } else {
      EXPECT_LT(std::abs(moved), 0.005f) << c.share;
    }
  }
}

TEST_F(WheelGripTest, ATyreHoldingASideLoadPassesLessDrive) {
  // Forward and side forces share one grip budget (the friction ellipse): a spinning rear tyre
  // that also holds the bike against a side push drives it forward less hard.
  auto forwardSpeedAfterLaunch = [](float sideShare) {
    Engine e;
    flatGround(e);
    TwoWheeler bike(e, {0, TwoWheeler::heightAt(0.021f), 0});
    for (int i = 0; i < 50; ++i)
      e.step(kStep);
    bike.root->addComponent<ConstantForce>().force = {sideShare * TwoWheeler::kMass * kG, 0, 0};
    bike.rear->motorTorque = 3000;  // far beyond grip: the tyre spins
    for (int i = 0; i < 25; ++i)
      e.step(kStep);
    EXPECT_LT(std::abs(bike.body->velocity().x), 0.05f) << sideShare;  // the side push is held
    return bike.body->velocity().z;
  };
  const float free = forwardSpeedAfterLaunch(0), loaded = forwardSpeedAfterLaunch(0.5f);
  EXPECT_GT(free, 1.0f);
  EXPECT_LT(loaded, 0.95f * free);
}

TEST_F(WheelGripTest, SteeredFrontWheelTurnsTheBodyLikeABicycle) {
  flatGround(engine);
  TwoWheeler bike(engine, {0, TwoWheeler::heightAt(0.021f), 0});
  stepFor(0.5);
  bike.body->setVelocity({0, 0, 4});
  bike.front->steerAngle = 15;
  stepFor(1.0);
  // Rolling without side slip, a bicycle of wheelbase L turns at v * tan(steer) / L.
  const float v = glm::length(bike.body->velocity());
  const float yawRate = v * std::tan(glm::radians(15.0f)) / (2 * TwoWheeler::kWheelZ);
  EXPECT_NEAR(bike.body->angularVelocity().y, yawRate, 0.1f * yawRate);
  // It goes where it points: the body's velocity stays along its heading.
  const Vec3 heading = bike.body->rotation() * kVecForward;
  EXPECT_GT(glm::dot(glm::normalize(bike.body->velocity()), heading), 0.99f);
  EXPECT_GT(bike.body->transform().eulerAngles().y, 10);  // turned right
}

TEST_F(WheelGripTest, DynamicGroundTakesTheReaction) {
  system<PhysicsWorld>().setGravity(Vec3(0));
  RigidBody& raft = dynamicBox(engine, {0, -0.5f, 0}, {4, 1, 4}, 300, "Raft");
  TwoWheeler bike(engine, {0, TwoWheeler::heightAt(0.0f) + 0.05f, 0});
  bike.body->setVelocity({0, -2, 0});
  const Vec3 momentum = bike.body->velocity() * TwoWheeler::kMass;
  stepFor(0.5);  // lands on the raft and springs off
  EXPECT_TRUE(bike.body->velocity().y > -1.9f);
  const Vec3 total = bike.body->velocity() * TwoWheeler::kMass + raft.velocity() * raft.mass();
  EXPECT_VEC3_NEAR(total, momentum, 0.01f * glm::length(momentum));
  EXPECT_LT(raft.velocity().y, -0.1f);
}

}  // namespace
}  // namespace dl::test
