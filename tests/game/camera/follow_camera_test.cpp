// Follow view, fixed views, crash view, reset, stunt view, police lights, on-screen controls.
#include <algorithm>
#include <cmath>
#include <vector>

#include "camera_fixture.h"
#include "engine/core/input.h"
#include "engine/physics/physics_world.h"
#include "game/bike/bike_animation.h"
#include "game/bike/police_lights.h"
#include "game/camera/smooth_damp.h"

namespace game::test {
namespace {

class FollowCamera : public CameraFixture {
 protected:
  // A plain object to follow, at the origin facing +z.
  dl::GameObject& plainTarget(BikeCamera& cam) {
    dl::GameObject& t = createObject("Target");
    cam.target = t;
    return t;
  }
  static dl::Vec3 lookPoint(const dl::GameObject& t, const BikeCamera& cam) {
    return t.transform().position() + dl::Vec3{0.0f, cam.height, 0.0f};
  }
};

TEST(SmoothDampAngle, CriticallyDampedWithoutOvershootTheShortWay) {
  // From rest, a critically damped follow has (1 + w t) e^(-w t) of the gap left, w = 2 / smooth:
  // after one smoothing time, 3 e^-2 = 40.6 %.
  float v = 0.0f, yaw = 0.0f;
  for (int i = 0; i < 18; ++i)
    yaw = SmoothDampAngle(yaw, 90.0f, v, 0.3f, 1.0f / 60.0f);
  EXPECT_NEAR((90.0f - yaw) / 90.0f, 3.0f * std::exp(-2.0f), 0.01f);
  float highest = yaw;
  for (int i = 0; i < 600; ++i) {
    yaw = SmoothDampAngle(yaw, 90.0f, v, 0.3f, 1.0f / 60.0f);
    highest = std::max(highest, yaw);
  }
  EXPECT_LE(highest, 90.0f);
  EXPECT_NEAR(yaw, 90.0f, 1e-3f);

  // 350 toward 10 goes up through 360, not down through 180.
  v = 0.0f;
  float a = SmoothDampAngle(350.0f, 10.0f, v, 0.3f, 0.05f);
  EXPECT_GT(a, 350.0f);
  EXPECT_GT(v, 0.0f);
}

TEST_F(FollowCamera, SitsBehindAtTheFixedPitchAndTurnsWithTheBike) {
  BikeCamera& cam = makeCamera();
  dl::GameObject& t = plainTarget(cam);
  frame();
  const dl::Vec3 e = cam.transform().eulerAngles();
  EXPECT_NEAR(e.x, 20.0f, 1e-3f);
  EXPECT_NEAR(glm::length(cam.transform().position() - lookPoint(t, cam)), 5.0f, 1e-4f);
  EXPECT_LT(cam.transform().position().z, 0.0f);  // behind a bike facing +z

  // A change of Angle shows at once; the heading catches up smoothly.
  cam.Angle = 50.0f;
  t.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  frame();
  EXPECT_NEAR(cam.transform().eulerAngles().x, 50.0f, 1e-3f);
  const float yaw1 = cam.transform().eulerAngles().y;
  EXPECT_GT(yaw1, 0.0f);
  EXPECT_LT(yaw1, 20.0f);
  stepRealSeconds(3.0);
  EXPECT_NEAR(cam.transform().eulerAngles().y, 90.0f, 0.01f);
  EXPECT_LT(cam.transform().position().x, -1.0f);  // now behind along -x
}

TEST_F(FollowCamera, PullsInFrontOfAWallOnABlockingLayer) {
  BikeCamera& cam = makeCamera();
  dl::GameObject& t = plainTarget(cam);
  // A wall whose face lies 2 m behind the look point along the camera's backward ray.
  const dl::Vec3 look = lookPoint(t, cam);
  const dl::Vec3 back = dl::Euler(cam.Angle, 0.0f, 0.0f) * dl::Vec3{0.0f, 0.0f, -1.0f};
  const dl::Vec3 face = look + back * 2.0f;
  build([&](dl::Engine& e) {
    TrackSlab wall;
    wall.name = "Wall";
    wall.tag = "Untagged";
    wall.layer = 3;
    wall.size = {20.0f, 20.0f, 0.5f};
    wall.center = {0.0f, face.y, face.z - 0.25f};
    addSlab(e, wall);
  });
  frame();  // the empty default mask: the wall is not seen
  EXPECT_NEAR(glm::length(cam.transform().position() - look), 5.0f, 1e-4f);

  cam.lineOfSightMask = 1u << 3;
  frame();
  EXPECT_NEAR(glm::length(cam.transform().position() - look), 2.0f, 0.01f);
  EXPECT_VEC3_NEAR(cam.transform().position(), face, 0.01f);

  // Scenery right behind the rider: the camera stops at its nearest, not inside the rider.
  cam.minDistance = 2.5f;
  frame();
  EXPECT_NEAR(glm::length(cam.transform().position() - look), 2.5f, 0.01f);
}

TEST_F(FollowCamera, BindsTheBikesOwnViewsAndTheKeyCyclesThem) {
  BikeControl& bike = pausedBike();
  BikeCamera& cam = makeCamera();
  cam.target = bike.gameObject();
  frame();  // binding a new bike takes its views and rider
  ASSERT_EQ(cam.cameraSwitchView.size(), bike.bikeSetting.cameraSwitchView.size());
  ASSERT_GE(cam.cameraSwitchView.size(), 2u);
  EXPECT_EQ(cam.BikerMan, bike.bikeSetting.bikerMan);
  for (size_t k = 1; k <= cam.cameraSwitchView.size(); ++k) {
    tap(dl::Key::C);
    EXPECT_EQ(cam.Switch, static_cast<int32_t>(k));
    EXPECT_VEC3_NEAR(cam.transform().position(),
                     cam.cameraSwitchView[k - 1]->transform().position(), 1e-4f);
  }
  tap(dl::Key::C);
  EXPECT_EQ(cam.Switch, 0);
}

TEST_F(FollowCamera, FollowsTheMotionWhileTheBikeSlidesOrFlies) {
  struct Case {
    const char* what;
    float lift;       // m above its resting height
    float slideYaw;   // degrees between heading and motion
    float expectYaw;  // degrees the view settles on
  };
  const Case cases[] = {{"rolling straight", 0.0f, 0.0f, 0.0f},
                        {"a small drift keeps the heading", 0.0f, 10.0f, 0.0f},
                        {"sliding sideways", 0.0f, 60.0f, 60.0f},
                        {"flying askew", 5.0f, 30.0f, 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BikeControl& bike = pausedBike();
    BikeCamera& cam = makeCamera();
    cam.target = bike.gameObject();
    bike.myRigidbody->setKinematic(false);
    bike.myRigidbody->setUseGravity(false);
    bike.transform().setPosition(bike.transform().position() + dl::Vec3(0, c.lift, 0));
    for (int i = 0; i < 90; ++i) {  // 1.5 s: the heading smoothing settles
      bike.myRigidbody->setVelocity(dl::Euler(0.0f, c.slideYaw, 0.0f) * dl::Vec3(0, 0, 12.0f));
      bike.myRigidbody->setAngularVelocity(dl::Vec3(0.0f));
      bike.transform().setRotation(dl::Quat(1, 0, 0, 0));
      frame();
    }
    EXPECT_NEAR(dl::Mathf::DeltaAngle(0.0f, cam.transform().eulerAngles().y), c.expectYaw, 1.0f);
    destroy(bike.gameObject());
    destroy(cam.gameObject());
    frame();
  }
}

TEST_F(FollowCamera, ViewCycleWithTwoViewpointsAndTheSpeedometerPanel) {
  BikeCamera& cam = makeCamera();
  makeDashboard(cam);
  plainTarget(cam);
  dl::GameObject& v1 = createObject("View1");
  dl::GameObject& v2 = createObject("View2");
  v1.transform().setPositionAndRotation({3, 2, 1}, dl::Euler(10, 30, 0));
  v2.transform().setPosition({-4, 1, 0});
  cam.cameraSwitchView = {v1, v2};

  const int expected[] = {1, 2, 0};
  for (int want : expected) {
    tap(dl::Key::C);
    EXPECT_EQ(cam.Switch, want);
    EXPECT_TRUE(cam.BikeUI.SpeedoMeter->activeSelf()) << want;
    if (want == 1) {
      EXPECT_VEC3_NEAR(cam.transform().position(), dl::Vec3(3, 2, 1), 1e-5f);
    }
  }
  // A fixed view turns toward the viewpoint's orientation by 5 x dt per frame.
  cam.Switch = 1;
  stepRealSeconds(2.0);
  EXPECT_ROT_NEAR(cam.transform().rotation(), v1.transform().rotation(), 0.1f);

  // A viewpoint the bike lacks leaves the camera where it is.
  cam.Switch = 5;
  const dl::Vec3 before = cam.transform().position();
  frame();
  EXPECT_VEC3_NEAR(cam.transform().position(), before, 1e-6f);
}

TEST_F(FollowCamera, UprightResetStandsTheBikeUpAtRestAtMostOncePerTwoSeconds) {
  BikeCamera& cam = makeCamera();
  build([&](dl::Engine& e) { addStraight(e, 100.0f); });
  BikeBuild where;
  where.position = {0.0f, 0.45f, 0.0f};
  BikeControl& bike = buildBike(engine, arcadeBikeTuning(), where);
  cam.target = bike.gameObject();
  dl::RigidBody& rb = *bike.myRigidbody;
  auto layOnItsSide = [&] {
    bike.transform().setPositionAndRotation({0.0f, 0.35f, 0.0f}, dl::Euler(0.0f, 0.0f, 80.0f));
    rb.setVelocity(dl::Vec3(0.0f));
    frame();
  };
  layOnItsSide();
  tap(dl::Key::G);
  frame();
  EXPECT_NEAR(cam.restTime(), 2.0f - 1.0f / 60.0f, 0.03f);  // counting down
  // Upright within a frame, and it settles on its wheels instead of being thrown up.
  EXPECT_NEAR(dl::Mathf::DeltaAngle(bike.transform().eulerAngles().z, 0.0f), 0.0f, 1.0f);
  float fastest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    frame();
    fastest = std::max(fastest, bike.speed);
  }
  EXPECT_LT(fastest, 5.0f);
  EXPECT_TRUE(bike.wheels[0].collider->isGrounded() && bike.wheels[1].collider->isGrounded());
  // Within 2 s of the last reset G does nothing (the cool-down runs on); after them it resets.
  stepGameSeconds(1.0 - 61 * 0.02);
  tap(dl::Key::G);
  frame();
  EXPECT_LT(cam.restTime(), 1.0f);
  stepGameSeconds(1.0);
  tap(dl::Key::G);
  frame();
  EXPECT_GT(cam.restTime(), 1.9f);
}

TEST_F(FollowCamera, LongCrashReleasesTheControlsEveryFourSeconds) {
  BikeControl& bike = pausedBike();
  BikeCamera& cam = makeCamera();
  cam.target = bike.gameObject();
  cam.StartCam();
  frame();
  // A crash set by hand: the rider's animation, which would end it, stays out of it.
  bike.getComponent<BikeAnimation>()->setEnabled(false);
  bike.crash = true;
  std::vector<double> releases;
  const double start = time().time();
  while (time().time() - start < 10.0) {
    bike.accelFwd = 1.0f;
    bike.steerAmount = 0.5f;
    bike.shift = true;
    frame();
    if (bike.accelFwd == 0.0f) {
      EXPECT_EQ(bike.steerAmount, 0.0f);
      EXPECT_FALSE(bike.shift);
      releases.push_back(time().time() - start);
    }
  }
  ASSERT_EQ(releases.size(), 3u);
  EXPECT_NEAR(releases[0], 0.0, 0.02);
  // The guard clears in the frame its 4 s are over; the next frame releases again.
  EXPECT_NEAR(releases[1], 4.0, 0.05);
  EXPECT_NEAR(releases[2], 8.0, 0.1);

  // Each crash frame keeps the camera in place and turns it toward the rider.
  const dl::Vec3 at = cam.transform().position();
  frame();
  EXPECT_VEC3_NEAR(cam.transform().position(), at, 1e-6f);
  const dl::Vec3 toRider = glm::normalize(bike.bikeSetting.bikerMan->transform().position() - at);
  EXPECT_VEC3_NEAR(cam.transform().forward(), toRider, 1e-3f);
}

TEST_F(FollowCamera, StuntViewSlowsTimeAndShowsTheFirstViewpointForHalfASecond) {
  BikeCamera& cam = makeCamera();
  plainTarget(cam);
  cam.cameraSwitchView = {createObject("View1")};
  cam.Switch = 0;
  cam.StuntCam();
  EXPECT_FLOAT_EQ(time().timeScale(), 0.4f);
  EXPECT_EQ(cam.Switch, 1);
  stepRealSeconds(1.2);  // 0.48 s of game time at 0.4
  EXPECT_EQ(cam.Switch, 1);
  stepRealSeconds(0.1);
  EXPECT_EQ(cam.Switch, 0);
  EXPECT_FLOAT_EQ(time().timeScale(), 1.0f);
}

TEST_F(FollowCamera, LightKeyTogglesThePoliceLightsOfTheFollowedBike) {
  BikeCamera& cam = makeCamera();
  dl::GameObject& t = plainTarget(cam);
  tap(dl::Key::E);  // no lights on this bike: nothing happens
  EXPECT_EQ(cam.PLValue(), 0);
  auto& lights = t.addComponent<PoliceLights>();
  const bool expected[] = {true, false, true};
  for (bool on : expected) {
    tap(dl::Key::E);
    EXPECT_EQ(lights.activeLight, on);
    EXPECT_EQ(cam.PLValue(), on ? 1 : 0);
  }
}

TEST_F(FollowCamera, OnScreenControlsWriteTheBikesTouchInput) {
  BikeControl& bike = pausedBike();
  BikeCamera& cam = makeCamera();
  cam.target = bike.gameObject();
  cam.StartCam();
  cam.BikeAccelForward(1.0f);
  cam.BikeAccelBack(-1.0f);
  cam.BikeSteer(-0.5f);
  cam.BikeHandBrake(true);
  cam.BikeShift(true);
  EXPECT_EQ(bike.accelFwd, 1.0f);
  EXPECT_EQ(bike.accelBack, -1.0f);
  EXPECT_EQ(bike.steerAmount, -0.5f);
  EXPECT_TRUE(bike.brake);
  EXPECT_TRUE(bike.shift);
  EXPECT_EQ(cam.BikerMan, bike.bikeSetting.bikerMan);
  EXPECT_EQ(cam.cameraSwitchView.size(), bike.bikeSetting.cameraSwitchView.size());
}

TEST_F(FollowCamera, VoiceLinesPlayOneEntryAndAnEmptySetNothing) {
  BikeCamera& cam = makeCamera();
  cam.PlayPickingVoiceOvers();  // empty: nothing to play
  auto clip = std::make_shared<dl::AudioClip>();
  clip->pcm.assign(44100, 0);
  auto& line = createObject("Line").addComponent<dl::AudioSource>();
  line.clip = clip;
  cam.VoiceOversDriv.droppingPoints = {line};
  cam.PlaydroppingVoiceOvers();
  EXPECT_TRUE(line.isPlaying());
}

TEST_F(FollowCamera, TheBoostsStartKicksTheViewBackAndInAgain) {
  BikeControl& bike = pausedBike();
  BikeCamera& cam = makeCamera();
  cam.target = bike.gameObject();
  frame();
  auto behind = [&] {
    return glm::length(cam.transform().position() -
                       (bike.transform().position() + dl::Vec3{0.0f, cam.height, 0.0f}));
  };
  EXPECT_NEAR(behind(), cam.distance, 1e-3f);
  bike.isBoostFOV = true;
  float farthest = 0.0f;
  for (int i = 0; i < 60; ++i) {  // 1 s
    frame();
    farthest = std::max(farthest, behind());
  }
  EXPECT_GT(farthest, cam.distance + 0.7f * BikeCamera::kBoostKick);
  EXPECT_NEAR(behind(), cam.distance, 1e-3f) << "the kick is over while the boost goes on";
}

}  // namespace
}  // namespace game::test
