// Joints: the pivot holds, limits hold, a joint lets go with its body, kinematic bodies follow
// their objects.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/rotation.h"
#include "engine/physics/joint.h"
#include "physics_scene.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

class JointTest : public test::EngineFixture {
 protected:
  // A kinematic anchor at (0, 3, 0) and a 0.2 × 1 × 0.2 m rod hanging from it, pushed sideways.
  template <class J>
  J& rod(const Vec3& push = {3, 0, 2}) {
    J* joint = nullptr;
    build([&](Engine& e) {
      anchor = &e.createObject("Anchor");
      anchor->transform().setPosition({0, 3, 0});
      anchorBody = &anchor->addComponent<RigidBody>();
      anchorBody->setKinematic(true);
      GameObject& r = e.createObject("Rod");
      r.transform().setPosition({0, 3, 0});  // its origin is the pivot
      auto& box = r.addComponent<BoxCollider>();
      box.setSize({0.2f, 1, 0.2f});
      box.center = {0, -0.5f, 0};
      rodBody = &r.addComponent<RigidBody>();
      rodBody->setMass(5);
      rodBody->setCenterOfMass({0, -0.5f, 0});
      joint = &r.addComponent<J>();
      joint->connectedBody = *anchorBody;
    });
    stepFrames(1);
    rodBody->setVelocity(push);
    return *joint;
  }
  // Angle in degrees between the rod's down axis and straight down.
  float swing() const {
    Vec3 down = rodBody->rotation() * Vec3(0, -1, 0);
    return Angle(down, Vec3(0, -1, 0));
  }

  GameObject* anchor = nullptr;
  RigidBody* anchorBody = nullptr;
  RigidBody* rodBody = nullptr;
};

TEST_F(JointTest, BallJointHoldsThePivotAndItsCone) {
  BallJoint& j = rod<BallJoint>({6, 0, 4});
  float maxSwing = 0;
  for (int i = 0; i < 120; ++i) {
    stepFrames(1);
    EXPECT_TRUE(j.isJoined());
    EXPECT_VEC3_NEAR(rodBody->position(), Vec3(0, 3, 0), 0.05f);
    maxSwing = std::max(maxSwing, swing());
  }
  EXPECT_GT(maxSwing, 10.0f);  // it swung
}

TEST_F(JointTest, LimitsHoldARodPressedAgainstThem) {
  // Gravity along x presses the rod against its limit. Hinge angles follow the right-hand rule
  // about the axis: about +z, the hanging rod's end swinging toward +x is a positive angle.
  struct Case {
    const char* name;
    bool hinge;
    float lower, upper;  // degrees (a ball joint: the cone is `upper`)
    float gravityX;
    float expectSwing;
  };
  const Case cases[] = {
      {"ball cone 25", false, 0, 25, 9.81f, 25},
      {"hinge toward its upper limit", true, -10, 30, 9.81f, 30},
      {"hinge toward its lower limit", true, -10, 30, -9.81f, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartEngine();
    system<PhysicsWorld>().setGravity({c.gravityX, 0, 0});
    Joint* j = nullptr;
    build([&](Engine& e) {
      GameObject& a = e.createObject("Anchor");
      a.transform().setPosition({0, 3, 0});
      auto& ab = a.addComponent<RigidBody>();
      ab.setKinematic(true);
      GameObject& r = e.createObject("Rod");
      r.transform().setPosition({0, 3, 0});
      auto& box = r.addComponent<BoxCollider>();
      box.setSize({0.2f, 1, 0.2f});
      box.center = {0, -0.5f, 0};
      rodBody = &r.addComponent<RigidBody>();
      rodBody->setMass(5);
      rodBody->setCenterOfMass({0, -0.5f, 0});
      if (c.hinge) {
        auto& h = r.addComponent<HingeJoint>();
        h.axis = {0, 0, 1};  // swings in the x-y plane
        h.lowerLimit = c.lower;
        h.upperLimit = c.upper;
        j = &h;
      } else {
        auto& b = r.addComponent<BallJoint>();
        b.axis = {0, -1, 0};  // along the rod
        b.swingLimit = c.upper;
        j = &b;
      }
      j->connectedBody = ab;
    });
    float maxSwing = 0;
    for (int i = 0; i < 180; ++i) {
      stepFrames(1);
      maxSwing = std::max(maxSwing, swing());
    }
    EXPECT_TRUE(j->isJoined());
    EXPECT_NEAR(swing(), c.expectSwing, 2.0f);
    EXPECT_LT(maxSwing, c.expectSwing + 6.0f);
    EXPECT_VEC3_NEAR(rodBody->position(), Vec3(0, 3, 0), 0.02f);
    if (c.hinge) {  // no turn out of the hinge's plane
      Vec3 down = rodBody->rotation() * Vec3(0, -1, 0);
      EXPECT_NEAR(down.z, 0.0f, 0.02f);
    }
  }
}

TEST_F(JointTest, JointLetsGoWithItsBodyOrItselfAndJoinsAgain) {
  BallJoint& j = rod<BallJoint>();
  stepFrames(2);
  ASSERT_TRUE(j.isJoined());
  anchorBody->setEnabled(false);  // the other body leaves the world
  stepFrames(1);
  EXPECT_FALSE(j.isJoined());
  anchorBody->setEnabled(true);
  stepFrames(1);
  EXPECT_TRUE(j.isJoined());
  j.setEnabled(false);
  EXPECT_FALSE(j.isJoined());
  stepFrames(30);  // free: it falls
  EXPECT_LT(rodBody->position().y, 2.5f);
}

TEST_F(JointTest, KinematicBodiesFollowTheirObjectsUnderAMovingParent) {
  GameObject* parent = nullptr;
  GameObject* bone = nullptr;
  RigidBody* body = nullptr;
  build([&](Engine& e) {
    parent = &e.createObject("Pelvis");
    bone = &e.createObject("Thigh", &parent->transform());
    bone->transform().setLocalPosition({0.1f, -0.2f, 0});
    bone->addComponent<SphereCollider>().radius = 0.1f;
    body = &bone->addComponent<RigidBody>();
    body->setKinematic(true);
  });
  stepFrames(1);
  for (int i = 1; i <= 5; ++i) {
    parent->transform().setPositionAndRotation({0.5f * i, 1, 0}, Euler(0, 20.0f * i, 0));
    stepFrames(1);
    EXPECT_VEC3_NEAR(body->position(), bone->transform().position(), 1e-4f);
    EXPECT_ROT_NEAR(body->rotation(), bone->transform().rotation(), 0.01f);
    // A ray meets it where the bone is now.
    auto hit =
        system<PhysicsWorld>().raycast(bone->transform().position() + Vec3(0, 2, 0), {0, -1, 0}, 3);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, bone->transform().position().y + 0.1f, 1e-3f);
  }
}

}  // namespace
}  // namespace dl
