// The gravity zone's camera: switched on, it starts at the follow camera's view and eases to a
// higher, farther, wider view while the bike rides on; outside the zone it eases back. It never
// jumps, in or out.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/camera/gravitycamera_handler.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

class GravityCameraTest : public dl::test::EngineFixture {
 protected:
  void SetUp() override {
    follow = &createObject("FollowCamera");
    follow->addComponent<dl::Camera>().fieldOfView = 60.0f;
    zone = &createObject("GravityZone");
    zone->transform().setPosition({0, 5, 60});
    auto& box = zone->addComponent<dl::BoxCollider>();
    box.size = {20, 10, 80};  // z from 20 to 100
    box.setTrigger(true);
    bike = &createObject("Bike");
    camera = &createObject("GravityCamera");
    camera->addComponent<dl::Camera>().depth = 10.0f;
    ease = &camera->addComponent<GravityCameraEase>();
    ease->zone = *zone;
    ease->follow = *follow;
    ease->target = *bike;
    ease->side = {1, 0, 0};
    camera->setActive(false);
    rideTo(30.0f);
  }

  // The bike at `z` on the ground, the follow camera 7 m behind and 3 m above it.
  void rideTo(float z) {
    bike->transform().setPosition({0, 0.5f, z});
    follow->transform().setPositionAndRotation({0, 3.5f, z - 7.0f},
                                               dl::LookRotation({0, -3.0f, 7.0f}));
  }
  dl::Vec3 fullOffset() const {
    const GravityViewSettings s;
    return {s.swing, s.rise, -s.pullBack};  // the follow camera heads along +z
  }
  // Rides on at `speed` m/s for `seconds` of real time; the largest move of the zone camera
  // against the follow camera in one frame.
  float rideFor(double seconds, float speed = 20.0f) {
    float largest = 0;
    dl::Vec3 last = camera->transform().position() - follow->transform().position();
    for (double t = 0; t < seconds - 1e-9; t += dl::test::kFrame) {
      rideTo(bike->transform().position().z + speed * dl::test::kFrame);
      step(dl::test::kFrame);
      const dl::Vec3 now = camera->transform().position() - follow->transform().position();
      largest = std::max(largest, glm::length(now - last));
      last = now;
    }
    return largest;
  }

  dl::GameObject *follow = nullptr, *zone = nullptr, *bike = nullptr, *camera = nullptr;
  GravityCameraEase* ease = nullptr;
};

TEST_F(GravityCameraTest, SwitchedOnItStartsAtTheFollowViewAndEasesToAWiderHigherView) {
  camera->setActive(true);
  EXPECT_VEC3_NEAR(camera->transform().position(), follow->transform().position(), 1e-4f);
  EXPECT_ROT_NEAR(camera->transform().rotation(), follow->transform().rotation(), 0.01f);
  EXPECT_FLOAT_EQ(camera->getComponent<dl::Camera>()->fieldOfView, 60.0f);

  const float onePercentOfTheWay = rideFor(dl::test::kFrame);
  EXPECT_LT(onePercentOfTheWay, 0.01f);  // eases in, no jolt at the start
  const GravityViewSettings s;
  const float largest = rideFor(s.easeSeconds);
  // Smoothstep's steepest slope is 1.5: the whole offset is spread over the ease time.
  EXPECT_LT(largest, glm::length(fullOffset()) * 1.5f * dl::test::kFrame / s.easeSeconds * 1.05f);
  EXPECT_FLOAT_EQ(ease->weight(), 1.0f);
  EXPECT_VEC3_NEAR(camera->transform().position() - follow->transform().position(), fullOffset(),
                   1e-3f);
  EXPECT_FLOAT_EQ(camera->getComponent<dl::Camera>()->fieldOfView, 60.0f + s.widen);
  // Still looking at the bike.
  const dl::Vec3 toBike = bike->transform().position() - camera->transform().position();
  EXPECT_LT(dl::Angle(dl::LookRotation(toBike), camera->transform().rotation()), 12.0f);
}

TEST_F(GravityCameraTest, OutsideTheZoneItEasesBackToTheFollowViewAndInAgainOnReturn) {
  camera->setActive(true);
  const GravityViewSettings s;
  rideFor(s.easeSeconds + 0.1);
  // On out of the zone's end (at z = 100, about a second from here) and a little beyond.
  const float largestOut = rideFor(1.1 + s.easeSeconds + 0.1, 40.0f);
  ASSERT_GT(bike->transform().position().z, 100.0f + 40.0f * s.easeSeconds);
  EXPECT_LT(largestOut,
            glm::length(fullOffset()) * 1.5f * dl::test::kFrame / s.easeSeconds * 1.05f);
  EXPECT_FLOAT_EQ(ease->weight(), 0.0f);
  EXPECT_VEC3_NEAR(camera->transform().position(), follow->transform().position(), 1e-4f);
  EXPECT_FLOAT_EQ(camera->getComponent<dl::Camera>()->fieldOfView, 60.0f);

  rideTo(40.0f);  // back in (a revive, say)
  rideFor(s.easeSeconds * 0.5, 0.0f);
  EXPECT_NEAR(ease->weight(), 0.5f, 0.02f);
}

}  // namespace
}  // namespace game
