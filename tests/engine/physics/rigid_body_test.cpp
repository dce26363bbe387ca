#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/rotation.h"
#include "physics_scene.h"
#include "support/engine_fixture.h"

namespace dl::test {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;

class RigidBodyTest : public EngineFixture {
 protected:
  // Whole fixed steps, one per frame.
  void stepFor(double seconds) {
    stepFrames(static_cast<int>(std::lround(seconds / kStep)), kStep);
  }
  PhysicsWorld& world() { return system<PhysicsWorld>(); }
};

TEST_F(RigidBodyTest, WorldIsSharedAndPullsDown) {
  EXPECT_EQ(&system<PhysicsWorld>(), &world());
  EXPECT_VEC3_NEAR(world().gravity(), Vec3(0, -kG, 0), 1e-6f);
  RigidBody& rb = dynamicBox(engine, {0, 10, 0}, Vec3(1), 1);
  stepFor(1.0);  // 50 steps of semi-implicit Euler: v = g t, y = y0 - g h^2 n (n + 1) / 2
  EXPECT_NEAR(rb.velocity().y, -kG, 1e-3f);
  EXPECT_NEAR(rb.position().y, 10 - kG * kStep * kStep * 50 * 51 / 2, 1e-3f);
  EXPECT_NEAR(rb.transform().position().y, rb.position().y, 1e-6f);
}

TEST_F(RigidBodyTest, DroppedShapesSettleOnTheGround) {
  flatGround(engine);
  RigidBody& box = dynamicBox(engine, {0, 2, 0}, {1, 0.6f, 1}, 5);
  GameObject& ball = createObject("Ball");
  ball.transform().setPosition({3, 1.5f, 0});
  ball.addComponent<SphereCollider>().radius = 0.25f;
  RigidBody& ballBody = ball.addComponent<RigidBody>();
  ballBody.setAngularDrag(2);
  stepFor(3.0);
  EXPECT_NEAR(box.position().y, 0.3f, 0.01f);
  EXPECT_NEAR(ballBody.position().y, 0.25f, 0.01f);
  EXPECT_LT(glm::length(box.velocity()), 0.01f);
  EXPECT_ROT_NEAR(box.rotation(), Quat(1, 0, 0, 0), 0.5f);
}

TEST_F(RigidBodyTest, KinematicHoldsStillAndReleasesWhereItIs) {
  RigidBody& rb = dynamicBox(engine, {0, 10, 0}, Vec3(1), 1);
  stepFor(0.5);
  rb.setKinematic(true);
  const Vec3 held = rb.position();
  stepFor(2.0);
  EXPECT_VEC3_NEAR(rb.position(), held, 1e-5f);
  EXPECT_VEC3_NEAR(rb.velocity(), Vec3(0), 1e-6f);
  rb.addForce({0, 1000, 0});  // no effect on a kinematic body
  stepFor(0.5);
  EXPECT_VEC3_NEAR(rb.position(), held, 1e-5f);
  // Moving it by code moves it, still held.
  rb.transform().setPosition({2, 5, 0});
  stepFor(0.5);
  EXPECT_VEC3_NEAR(rb.position(), Vec3(2, 5, 0), 1e-5f);
  // A move request glides it there in one step, with the velocity of the move.
  rb.movePosition({2, 5.1f, 0});
  step(kStep);
  EXPECT_VEC3_NEAR(rb.transform().position(), Vec3(2, 5.1f, 0), 1e-5f);
  EXPECT_VEC3_NEAR(rb.velocity(), Vec3(0, 0.1f / kStep, 0), 1e-3f);
  step(kStep);
  EXPECT_VEC3_NEAR(rb.velocity(), Vec3(0), 1e-5f);
  rb.setKinematic(false);
  stepFor(0.5);
  EXPECT_NEAR(rb.position().x, 2, 1e-4f);
  EXPECT_LT(rb.position().y, 5.1f - 1.0f);  // falls from where it was held
}

TEST_F(RigidBodyTest, TeleportByTransformMovesTheBodyAndKeepsItsMotion) {
  flatGround(engine);
  RigidBody& rb = dynamicBox(engine, {0, 0.5f, 0}, Vec3(1), 2);
  rb.setUseGravity(false);
  rb.setVelocity({1, 0, 0});
  stepFor(0.2);
  rb.transform().setPositionAndRotation({10, 4, -3}, Euler(0, 90, 0));
  step(kStep);
  EXPECT_VEC3_NEAR(rb.position(), Vec3(10 + kStep, 4, -3), 1e-4f);
  EXPECT_ROT_NEAR(rb.rotation(), Euler(0, 90, 0), 0.01f);
  EXPECT_VEC3_NEAR(rb.velocity(), Vec3(1, 0, 0), 1e-4f);
  // A moved parent carries its child body along too.
  GameObject& holder = createObject("Holder");
  rb.transform().setParent(&holder.transform());
  holder.transform().setPosition({0, 20, 0});
  step(kStep);
  EXPECT_NEAR(rb.position().y, 24, 1e-3f);
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityByTheirRule) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step, 2 kg body, input 10 along x
  };
  const Case cases[] = {{ForceMode::Force, 10 * kStep / 2},
                        {ForceMode::Acceleration, 10 * kStep},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    Engine e;
    RigidBody& rb = dynamicBox(e, {0, 0, 0}, Vec3(1), 2);
    rb.setUseGravity(false);
    rb.addForce({10, 0, 0}, c.mode);
    e.step(kStep);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
  }
  // An impulse off the centre also turns the body: w = I^-1 (r x J) for a 1 m cube of 2 kg.
  RigidBody& rb = dynamicBox(engine, {0, 0, 0}, Vec3(1), 2);
  rb.setUseGravity(false);
  rb.addForceAtPosition({0, 0, 1}, {0, 0.5f, 0}, ForceMode::Impulse);
  const float inertia = 2.0f / 12 * 2;  // m (a^2 + b^2) / 12
  EXPECT_NEAR(rb.angularVelocity().x, 0.5f / inertia, 0.02f * 0.5f / inertia);
  EXPECT_VEC3_NEAR(rb.pointVelocity({0, 0.5f, 0}),
                   rb.velocity() + glm::cross(rb.angularVelocity(), Vec3(0, 0.5f, 0)), 1e-5f);
}

TEST_F(RigidBodyTest, DragDecaysVelocityPerStep) {
  RigidBody& rb = dynamicBox(engine, {0, 0, 0}, Vec3(1), 1);
  rb.setUseGravity(false);
  rb.setDrag(2);
  rb.setAngularDrag(5);
  rb.setVelocity({10, 0, 0});
  rb.setAngularVelocity({0, 3, 0});
  for (int i = 0; i < 25; ++i)
    step(kStep);
  EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 - 2 * kStep, 25.0f), 1e-3f);
  EXPECT_NEAR(rb.angularVelocity().y, 3 * std::pow(1 - 5 * kStep, 25.0f), 1e-3f);
  rb.setDrag(1000);  // more than one step can take: stops dead
  step(kStep);
  EXPECT_NEAR(rb.velocity().x, 0, 1e-6f);
}

TEST_F(RigidBodyTest, RollLockAboutOwnZKeepsRollWhilePitchAndYawTurn) {
  struct Case {
    Vec3 torque;   // N m about the body's own axes
    int freeAxis;  // Euler angle that must move
  };
  const Case cases[] = {{{5, 0, 40}, 0}, {{0, 5, 40}, 1}};  // about 30 degrees in 0.8 s
  for (const Case& c : cases) {
    Engine e;
    RigidBody& rb = dynamicBox(e, {0, 0, 0}, {0.5f, 0.5f, 2}, 10);
    rb.setUseGravity(false);
    rb.setConstraints(kFreezeRotationZ);
    for (int i = 0; i < 40; ++i) {
      rb.addTorque(rb.rotation() * c.torque);
      e.step(kStep);
      const Vec3 z = rb.rotation() * kVecForward;
      EXPECT_NEAR(glm::dot(rb.angularVelocity(), z), 0, 1e-5f);
    }
    Vec3 euler = rb.transform().eulerAngles();
    float roll = std::remainder(euler.z, 360.0f);
    EXPECT_NEAR(roll, 0, 0.01f);
    EXPECT_GT(std::abs(std::remainder(euler[c.freeAxis], 360.0f)), 5.0f);
  }
  // While turned, a roll impulse about the body's own z still does nothing.
  RigidBody& rb = dynamicBox(engine, {0, 0, 0}, {0.5f, 0.5f, 2}, 10);
  rb.setUseGravity(false);
  rb.transform().setRotation(Euler(0, 60, 0));
  rb.setConstraints(kFreezeRotationZ);
  step(kStep);
  rb.addTorque(rb.rotation() * Vec3(0, 0, 50), ForceMode::Impulse);
  rb.setAngularVelocity(rb.angularVelocity() + rb.rotation() * Vec3(0, 0, 2));
  step(kStep);
  EXPECT_VEC3_NEAR(rb.angularVelocity(), Vec3(0), 1e-5f);
}

TEST_F(RigidBodyTest, MoveRotationAndCenterOfMass) {
  RigidBody& rb = dynamicBox(engine, {0, 0, 0}, Vec3(1), 1);
  rb.setUseGravity(false);
  rb.moveRotation(Euler(0, 0, 30));
  EXPECT_ROT_NEAR(rb.rotation(), Quat(1, 0, 0, 0), 1e-3f);  // applied at the next step
  step(kStep);
  EXPECT_ROT_NEAR(rb.rotation(), Euler(0, 0, 30), 0.01f);
  EXPECT_ROT_NEAR(rb.transform().rotation(), Euler(0, 0, 30), 0.01f);
  EXPECT_VEC3_NEAR(rb.position(), Vec3(0), 1e-5f);  // about the object's origin

  // A lowered centre of mass rights a tilted box standing on the ground.
  flatGround(engine);
  RigidBody& post = dynamicBox(engine, {3, 0.5f, 0}, {0.4f, 1, 0.4f}, 5);
  post.setCenterOfMass({0, -0.45f, 0});
  post.transform().setRotation(Euler(0, 0, 20));
  post.setAngularDrag(1);
  stepFor(4.0);
  EXPECT_ROT_NEAR(post.rotation(), Quat(1, 0, 0, 0), 1.0f);
}

TEST_F(RigidBodyTest, APoseSetAfterAMoveRequestWinsAndOneSetBeforeItDoesNot) {
  RigidBody& rb = dynamicBox(engine, {0, 0, 0}, Vec3(1), 1);
  rb.setUseGravity(false);
  rb.setKinematic(true);
  // Teleported after the request (a revive after the bike's frame step asked to turn): the
  // teleport holds.
  rb.moveRotation(Euler(0, 10, 0));
  rb.transform().setPositionAndRotation({5, 0, 0}, Euler(0, 180, 0));
  step(kStep);
  EXPECT_ROT_NEAR(rb.rotation(), Euler(0, 180, 0), 0.01f);
  EXPECT_VEC3_NEAR(rb.position(), Vec3(5, 0, 0), 1e-4f);
  // Asked after the teleport: the request is applied from the new pose.
  rb.transform().setPositionAndRotation({8, 0, 0}, Euler(0, 90, 0));
  rb.moveRotation(Euler(0, 100, 0));
  step(kStep);
  EXPECT_ROT_NEAR(rb.rotation(), Euler(0, 100, 0), 0.01f);
  EXPECT_VEC3_NEAR(rb.position(), Vec3(8, 0, 0), 1e-4f);
}

TEST_F(RigidBodyTest, ConstantForcePushesWhileEnabled) {
  GameObject& o = createObject("Pushed");
  o.addComponent<BoxCollider>();
  RigidBody& rb = o.addComponent<RigidBody>();
  rb.setMass(2);
  rb.setUseGravity(false);
  auto& push = o.addComponent<ConstantForce>();
  push.force = {0, 4, 0};          // 2 m/s^2
  push.relativeForce = {0, 0, 2};  // 1 m/s^2 along the body's z
  stepFor(1.0);
  EXPECT_NEAR(rb.velocity().y, 2, 0.05f);
  EXPECT_NEAR(rb.velocity().z, 1, 0.05f);
  push.setEnabled(false);
  Vec3 v = rb.velocity();
  stepFor(1.0);
  EXPECT_VEC3_NEAR(rb.velocity(), v, 1e-4f);
}

}  // namespace
}  // namespace dl::test
