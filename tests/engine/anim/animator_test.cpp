// The animator: parameters, state weights and their blends, the pose, the enable flag and the
// inverse-kinematics pass with its callbacks.
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/math/rotation.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

// Records its IK pass and sets the goals it is told to.
class IKProbe : public Component {
 public:
  int calls = 0;
  float weight = 1.0f;
  bool setTarget = true;
  Vec3 target{0, -0.7f, 0.3f};
  bool switchOff = false;
  Animator* animator = nullptr;

 protected:
  // The weight is set on each call while the target depends on a flag, so a test can leave a goal
  // weighted but without a target. Switching off comes last: the goal is complete by then, so a
  // solve that still ran would show in the ankle.
  void animatorIK() override {
    ++calls;
    animator->setIKPositionWeight(IKGoal::LeftFoot, weight);
    if (setTarget) animator->setIKPosition(IKGoal::LeftFoot, target);
    if (switchOff) animator->setEnabled(false);
  }
};

class AnimatorTest : public test::EngineFixture {
 protected:
  // A root with a hip, knee and ankle; states "rest", "lean" (additive, by "right") and "fast"
  // (by "speed" from 10 to 20, only while "grounded").
  void SetUp() override {
    engine.build([&](Engine& e) {
      root = &e.createObject("Rider");
      hip = &e.createObject("Hip", &root->transform());
      knee = &e.createObject("Knee", &hip->transform());
      // The knee sits 0.02 forward and the ankle goes back by as much, so the unposed ankle is at
      // (0, -1, 0), straight below the hip, on a slightly bent limb.
      knee->transform().setLocalPosition({0, -0.5f, 0.02f});
      ankle = &e.createObject("Ankle", &knee->transform());
      ankle->transform().setLocalPosition({0, -0.5f, -0.02f});
      animator = &root->addComponent<Animator>();
      const int h = animator->addBone(*hip);
      animator->addBone(*knee);
      animator->addBone(*ankle);
      AnimState rest{"rest", {}, {}, {}, false};
      AnimState fast{
          "fast", {{"speed", 10, 20}}, {{"grounded", true}}, {{h, {-60, 0, 0}, {}}}, false};
      AnimState lean{"lean", {{"right", 0, 1}}, {}, {{h, {0, 0, -30}, {0, 0.1f, 0}}}, true};
      // The order matters: the tests ask for weights by index, 0 for "rest", 1 for "fast" and 2
      // for "lean".
      animator->states = {rest, fast, lean};
      animator->blendTime = 0.5f;
      animator->ikChains[0] = {*hip, *knee, *ankle, {0, 0, 1}};
      probe = &root->addComponent<IKProbe>();
      probe->animator = animator;
      // At weight 0 the probe leaves the pose alone, so the tests of plain animation see it
      // unaltered; the IK tests raise the weight themselves.
      probe->weight = 0.0f;
    });
  }
  // Brings the angle into a signed range so it can be held against the pose: 300 degrees reads as
  // -60.
  float hipPitch() const {
    float x = hip->transform().localEulerAngles().x;
    return x > 180 ? x - 360 : x;
  }

  GameObject *root, *hip, *knee, *ankle;
  Animator* animator;
  IKProbe* probe;
};

TEST_F(AnimatorTest, ParametersReadBackAndUnknownOnesAreZero) {
  animator->setFloat("speed", 12.5f);
  animator->setBool("grounded", true);
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), 12.5f);
  EXPECT_TRUE(animator->getBool("grounded"));
  EXPECT_FLOAT_EQ(animator->getFloat("nothing"), 0.0f);
  EXPECT_FALSE(animator->getBool("nothing"));
  EXPECT_EQ(animator->boneIndex("Knee"), 1);
  EXPECT_EQ(animator->boneIndex("Tail"), -1);
}

TEST_F(AnimatorTest, StateWeightsFollowTheirTestsAndBlendOverTime) {
  struct Case {
    const char* name;
    float speed;
    bool grounded;
    float expectFast;
  };
  // The ramp runs from 10 to 20, so a speed of 15 gives (15 - 10) / (20 - 10) = 0.5 and a hip
  // pitch of -30 degrees. The airborne case has speed to spare and still gets 0, because the bool
  // test gates the whole state.
  const Case cases[] = {
      {"below the ramp", 5, true, 0.0f},
      {"half way up", 15, true, 0.5f},
      {"past the ramp", 40, true, 1.0f},
      {"fast but airborne", 40, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    animator->setFloat("speed", c.speed);
    animator->setBool("grounded", c.grounded);
    stepFrames(60);  // well past the blend time
    EXPECT_NEAR(animator->stateWeight(1), c.expectFast, 1e-4f);
    EXPECT_NEAR(animator->stateWeight(0) + animator->stateWeight(1), 1.0f, 1e-4f);
    EXPECT_NEAR(hipPitch(), -60.0f * c.expectFast, 0.05f);
  }
  // From rest to fast, the blend takes blendTime: half way after a quarter second.
  animator->setFloat("speed", 0);
  stepFrames(60);
  animator->setFloat("speed", 40);
  animator->setBool("grounded", true);
  // 15 frames are a quarter second of a half-second blend, so the weight has gone 0.25 / 0.5 of
  // the way from 0 to 1.
  stepFrames(15);
  EXPECT_NEAR(animator->stateWeight(1), 0.5f, 0.02f);
}

TEST_F(AnimatorTest, AdditiveStateLaysOverThePose) {
  animator->setFloat("right", 0.5f);
  stepFrames(60);
  // Half of the lean's offset and turn: 0.1 * 0.5 = 0.05 in y and -30 * 0.5 = -15 degrees of roll,
  // laid over "rest".
  EXPECT_NEAR(animator->stateWeight(2), 0.5f, 1e-4f);
  EXPECT_VEC3_NEAR(hip->transform().localPosition(), Vec3(0, 0.05f, 0), 1e-4f);
  EXPECT_ROT_NEAR(hip->transform().localRotation(), Euler(0, 0, -15), 0.05f);
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesTheBonesAlone) {
  animator->setFloat("speed", 40);
  animator->setBool("grounded", true);
  stepFrames(60);
  animator->setEnabled(false);
  hip->transform().setLocalRotation(Euler(10, 0, 0));  // a ragdoll moving the bone
  const int calls = probe->calls;
  stepFrames(5);
  EXPECT_ROT_NEAR(hip->transform().localRotation(), Euler(10, 0, 0), 1e-3f);
  EXPECT_EQ(probe->calls, calls);  // no IK pass either
  animator->setEnabled(true);
  // One frame is enough to get the full -60 degrees back, far less than the blend time, so
  // enabling again must not blend up from nothing.
  stepFrames(1);
  EXPECT_NEAR(hipPitch(), -60.0f, 0.05f);
}

TEST_F(AnimatorTest, IKPassCallsHandlersAndSolvesWeightedGoals) {
  probe->weight = 1.0f;
  stepFrames(1);
  EXPECT_EQ(probe->calls, 1);
  EXPECT_VEC3_NEAR(ankle->transform().position(), probe->target, 1e-3f);
  // A goal whose target is not set this pass holds the animated pose.
  probe->setTarget = false;
  // The weight is still 1 here. A target remembered from the pass before would pull the ankle back
  // to it, so targets have to be forgotten between passes.
  stepFrames(1);
  EXPECT_VEC3_NEAR(ankle->transform().position(), Vec3(0, -1, 0), 1e-3f);
  // A handler elsewhere is called too.
  IKProbe* other = nullptr;
  engine.build([&](Engine& e) { other = &e.createObject("Elsewhere").addComponent<IKProbe>(); });
  other->animator = animator;
  other->weight = 1.0f;
  // The probe sits on the animator's own object and is called without registering; a handler on
  // another object has to be added. Adding it twice must still give a single call per pass, which
  // the count below checks.
  animator->addIKHandler(*other);
  animator->addIKHandler(*other);  // once only
  stepFrames(1);
  EXPECT_EQ(other->calls, 1);
  EXPECT_VEC3_NEAR(ankle->transform().position(), other->target, 1e-3f);
}

TEST_F(AnimatorTest, HandlerSwitchingTheAnimatorOffStopsTheSolve) {
  probe->weight = 1.0f;
  probe->switchOff = true;
  stepFrames(1);
  // The handler runs in the middle of the animator's own update, so the animator has to look at
  // its enabled state again after the callbacks and before solving. It also leaves the system's
  // count at once.
  EXPECT_FALSE(animator->enabled());
  EXPECT_VEC3_NEAR(ankle->transform().position(), Vec3(0, -1, 0), 1e-3f);
  EXPECT_EQ(engine.system<AnimationSystem>().count(), 0u);
}

TEST_F(AnimatorTest, RotationWeightTurnsTheEndBone) {
  struct Turn : Component {
    Animator* a = nullptr;
    void animatorIK() override {
      a->setIKRotationWeight(IKGoal::LeftFoot, 1.0f);
      a->setIKRotation(IKGoal::LeftFoot, Euler(0, 90, 0));
    }
  };
  // With the probe off, only the rotation goal is set, so the ankle's turn cannot come from a
  // position solve.
  probe->setEnabled(false);
  engine.build([&](Engine&) { root->addComponent<Turn>().a = animator; });
  stepFrames(1);
  EXPECT_ROT_NEAR(ankle->transform().rotation(), Euler(0, 90, 0), 0.01f);
}

}  // namespace
}  // namespace dl
