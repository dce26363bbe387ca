// The rider's animation on a bike: the crash probe and what it ignores, the throw, the rest and
// the re-seat, a revive during a throw, the animator parameters and the IK pins.
#include <gtest/gtest.h>

#include "bike_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/bike/bike_animation.h"

namespace game::test {
namespace {

// Seats a rider on a settled bike, then lets a test put an obstacle ahead and hold an exact speed,
// so that a throw happens within a few frames.
class BikeAnimationTest : public BikeFixture {
 protected:
  void SetUp() override {
    makeBike();
    steps(25);  // settled on its wheels, rider seated
    rider = bike().getComponent<BikeAnimation>();
    ASSERT_NE(rider, nullptr);
  }
  // A 4 m wide, 3 m high block across the street, `ahead` m in front of the chest.
  dl::GameObject& block(const std::string& tag, float ahead = 1.2f) {
    // Filled inside the build callback and dereferenced after it, so this relies on engine.build
    // having run the callback by the time it returns.
    dl::GameObject* made = nullptr;
    const dl::Vec3 chest = rider->eventPoint->transform().position();
    engine.build([&](dl::Engine& e) {
      made = &e.createObject("Block");
      made->setTag(tag);
      // The centre lies half the 0.5 m depth beyond the near face: with ahead = 1.2 it sits 1.45 m
      // from the chest and the face 1.2 m. At y = 1.5 the 3 m height spans 0 to 3.
      made->transform().setPosition({0.0f, 1.5f, chest.z + ahead + 0.25f});
      made->addComponent<dl::BoxCollider>().setSize({4.0f, 3.0f, 0.5f});
    });
    return *made;
  }
  // Drives at `speedUnits` for `frames` frames, kept at that speed, throttle open.
  void cruise(float speedUnits, int frames) {
    // Zero counts as forward, so cruise(0, n) holds the throttle open while the speed is put back
    // to zero before each step.
    hold(speedUnits < 0 ? -1.0f : 1.0f);
    for (int i = 0; i < frames; ++i) {
      // Set again before each step, so whatever the last step did to the speed does not build up.
      setForwardSpeed(speedUnits);
      steps(1);
    }
  }
  // Seating is read from the hierarchy: a seated rider hangs under MainBody, a thrown one has no
  // parent.
  bool seated() {
    return rider->player->transform().parent() == &bike().bikeSetting.MainBody->transform();
  }
  // The name is a slash-separated path below the player and must exist, because the result of find
  // is dereferenced at once.
  dl::Vec3 bonePosition(const char* name) const {
    return rider->player->transform().find(name)->position();
  }
  BikeAnimation* rider = nullptr;
};

TEST_F(BikeAnimationTest, ProbeThrowsOnlyAboveSpeed50OnTagsOutsideTheIgnoredList) {
  struct Case {
    const char* tag;
    float speed;
    bool expectThrown;
  };
  const Case cases[] = {
      {"street", 60, true},         {"Wall", 60, true},        {"street", 45, false},
      {"Untagged", 60, false},      {"CheckPoint", 60, false}, {"NosPickUp", 60, false},
      {"FinishTrigger", 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " at " << c.speed);
    // A fresh engine for each case, so no block or crash carries over. SetUp then has to run by
    // hand, which also points rider at the new bike.
    engine_.emplace();
    SetUp();
    dl::clearLog();
    block(c.tag);
    cruise(c.speed, 4);
    // At 60 the probe must have logged its check, which proves that a case without a throw was
    // spared by its tag and not because the probe missed the block.
    EXPECT_TRUE(dl::logContains("camera clipping check") || c.speed <= 50);
    EXPECT_EQ(bike().crash, c.expectThrown);
    EXPECT_EQ(!seated(), c.expectThrown);
  }
}

TEST_F(BikeAnimationTest, IgnoredTagEndsTheFrameStepBeforeTheParameters) {
  block("Stunt", 3.0f);
  dl::clearLog();
  // Stops at the first frame in which the probe reports, so the parameter read next is the last
  // one sent before the block came within reach.
  for (int i = 0; i < 10 && !dl::logContains("camera clipping check"); ++i)
    cruise(60, 1);
  ASSERT_TRUE(dl::logContains("camera clipping check"));
  const float sent = rider->animator->getFloat("speed");
  // The speed changes from 60 to 70 so that a newly sent value would differ from the stored one.
  cruise(70, 1);  // still within reach: no new value
  EXPECT_FLOAT_EQ(rider->animator->getFloat("speed"), sent);
  EXPECT_FALSE(bike().crash);
}

TEST_F(BikeAnimationTest, ThrowMakesTheRagdollLiveAndTheRestReSeatsEveryBone) {
  const dl::Vec3 hipsBefore = rider->player->transform().localPosition();
  const dl::Vec3 shinBefore = rider->player->transform().find("ThighL/ShinL")->localPosition();
  block("street");
  cruise(60, 4);
  ASSERT_TRUE(bike().crash);
  EXPECT_EQ(rider->player->transform().parent(), nullptr);
  EXPECT_FALSE(rider->animator->enabled());
  // The throw may come on any of the four driven frames, so up to four steps may already be off
  // the timer.
  EXPECT_NEAR(rider->timer, rider->RestTime, 4 * kStep);
  for (dl::RigidBody* rb : rider->player->getComponentsInChildren<dl::RigidBody>(true))
    EXPECT_FALSE(rb->isKinematic());
  for (dl::Collider* col : rider->player->getComponentsInChildren<dl::Collider>(true)) {
    EXPECT_TRUE(col->enabled());
    EXPECT_NE(col->gameObject().tag(), "Player");  // fires no checkpoint or catch zone
  }
  EXPECT_TRUE(rider->crashSound->isPlaying());

  // The ragdoll falls and the bike rolls away; the block is gone so nothing throws again.
  engine.destroy(*engine.find("Block"));
  body().setVelocity(dl::Vec3(0.0f));
  // Stops 0.1 s short of the rest time. With 0.02 s steps the four driven frames use at most 0.08
  // s of that margin, so the rider must still be down; the ten further steps add 0.2 s and pass
  // the end.
  steps(static_cast<int>((rider->RestTime - 0.1f) / kStep));
  EXPECT_TRUE(bike().crash);
  EXPECT_FALSE(seated());
  steps(10);
  EXPECT_FALSE(bike().crash);
  EXPECT_TRUE(seated());
  EXPECT_TRUE(rider->animator->enabled());
  // Compared in local space, since the bike may have moved since the pose was recorded.
  EXPECT_VEC3_NEAR(rider->player->transform().localPosition(), hipsBefore, 1e-5f);
  EXPECT_VEC3_NEAR(rider->player->transform().find("ThighL/ShinL")->localPosition(), shinBefore,
                   1e-5f);
  for (dl::RigidBody* rb : rider->player->getComponentsInChildren<dl::RigidBody>(true))
    EXPECT_TRUE(rb->isKinematic());
}

TEST_F(BikeAnimationTest, EndCrashSeatsTheRiderAtOnce) {
  block("street");
  cruise(60, 4);
  ASSERT_TRUE(bike().crash);
  rider->EndCrash();
  EXPECT_FALSE(bike().crash);
  EXPECT_TRUE(seated());
  EXPECT_EQ(rider->timer, 0.0f);
  // The block is still in the scene, so this step also shows that the rider is not thrown again
  // straight after the revive.
  steps(1);
  EXPECT_FALSE(bike().crash);
}

TEST_F(BikeAnimationTest, GroundedParameterHoldsForAFifthOfASecondInTheAir) {
  body().setVelocity({0.0f, 8.0f, 0.0f});  // a hop
  int airborneFrames = 0;
  // The count test keeps the loop running through the first frames, before the wheels have left
  // the ground.
  while (!bike().grounded || airborneFrames == 0) {
    steps(1);
    if (bike().grounded) continue;
    ++airborneFrames;
    const bool sent = rider->animator->getBool("grounded");
    // The margin leaves the frame at exactly 0.2 s unchecked: with 0.02 s steps, frames 1 to 9
    // must send true, frame 10 is open, and 11 onward must send false.
    if (airborneFrames * kStep < 0.2f - 1e-4f) {
      EXPECT_TRUE(sent) << airborneFrames;
    } else if (airborneFrames * kStep > 0.2f + 1e-4f) {
      EXPECT_FALSE(sent) << airborneFrames;
    }
    if (airborneFrames > 200) break;
  }
  // Makes sure the hop outlasted the hold, or the false branch would never have been tested.
  EXPECT_GT(airborneFrames * kStep, 0.3f);
}

TEST_F(BikeAnimationTest, HandsAndFeetArePinnedToGripsAndPegs) {
  ride(10.0, [&] { return bike().speed > 40; });
  ASSERT_GT(rider->speed, 30.0f);
  const IKPointsClass& p = rider->IKPoints;
  EXPECT_VEC3_NEAR(bonePosition("Spine/UpperArmL/ForeArmL/HandL"),
                   p.leftHand->transform().position(), 0.02f);
  EXPECT_VEC3_NEAR(bonePosition("Spine/UpperArmR/ForeArmR/HandR"),
                   p.rightHand->transform().position(), 0.02f);
  EXPECT_VEC3_NEAR(bonePosition("ThighL/ShinL/FootL"), p.leftFoot->transform().position(), 0.02f);
  EXPECT_VEC3_NEAR(bonePosition("ThighR/ShinR/FootR"), p.rightFoot->transform().position(), 0.02f);
  // At speed 30 or less the left foot is let go (it reaches for the ground at rest).
  cruise(0, 60);
  // Five times the 0.02 tolerance used for a pinned limb, so a loose pin cannot pass for a
  // released foot.
  EXPECT_GT(glm::length(bonePosition("ThighL/ShinL/FootL") - p.leftFoot->transform().position()),
            0.1f);
  EXPECT_VEC3_NEAR(bonePosition("ThighR/ShinR/FootR"), p.rightFoot->transform().position(), 0.02f);
}

TEST_F(BikeAnimationTest, ReversingSendsANegativeSpeedAndFreesTheRightHand) {
  bike().Backward = true;
  bike().currentGear = 0;
  rider->speed = -10.0f;  // as sent last frame
  cruise(-10, 1);
  EXPECT_LT(rider->animator->getFloat("speed"), -1.0f);
  // The weight stays full although the hand is off the grip, so the release cannot be read from
  // the weight alone.
  EXPECT_FLOAT_EQ(rider->animator->ikPositionWeight(dl::IKGoal::RightHand), 1.0f);
  EXPECT_GT(glm::length(bonePosition("Spine/UpperArmR/ForeArmR/HandR") -
                        rider->IKPoints.rightHand->transform().position()),
            0.05f);
}

TEST_F(BikeAnimationTest, TheRiderStandsOnThePegsInTheAirAndSoaksUpTheLanding) {
  auto hipsOverBike = [&] {
    return glm::dot(rider->player->transform().position() - bike().transform().position(),
                    bike().transform().up());
  };
  dl::Animator& a = *rider->animator;
  steps(25);
  const float seatedHips = hipsOverBike();
  const float frontRest = bike().wheels[0].axle->transform().localPosition().y;
  const float rearRest = bike().wheels[1].axle->transform().localPosition().y;
  // Dropped from 1.5 m: about 0.55 s in the air, touching down at 5 m/s.
  bike().transform().setPosition(body().position() + dl::Vec3(0.0f, 1.5f, 0.0f));
  body().setVelocity(dl::Vec3(0.0f));
  float airHips = -1.0f, landing = 0.0f, frontIn = 0.0f, rearIn = 0.0f;
  for (int i = 0; i < 80; ++i) {
    steps(1);
    if (!a.getBool("grounded")) airHips = std::max(airHips, hipsOverBike());
    landing = std::max(landing, a.getFloat("landing"));
    frontIn = std::max(frontIn, bike().wheels[0].axle->transform().localPosition().y - frontRest);
    rearIn = std::max(rearIn, bike().wheels[1].axle->transform().localPosition().y - rearRest);
  }
  EXPECT_GT(airHips, seatedHips + 0.1f) << "the rider stays on the seat in the air";
  EXPECT_GT(landing, 0.5f) << "a hard landing is not soaked up";
  EXPECT_FLOAT_EQ(a.getFloat("landing"), 0.0f) << "the rider stays crouched";
  // The fork and the shock are seen to give: the axles ride up into the bike from where they
  // rest.
  const float travel = bike().bikeWheels.setting.Distance;
  EXPECT_GT(frontIn, 0.3f * travel);
  EXPECT_GT(rearIn, 0.3f * travel);
}

}  // namespace
}  // namespace game::test
