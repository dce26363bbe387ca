// The bike and cameras inside a ride: the bike takes the ride's main camera and boost effect, the
// look-at camera watches the ride's bike.
#include "camera_fixture.h"
#include "engine/core/engine.h"
#include "game/camera/look_camera.h"
#include "game/gameplay/game_play_script_handler.h"

namespace game::test {
namespace {

// Builds the ride in the order the links need: handler, camera and boost effect first, then the
// bike, which is put into the handler's list before any frame runs.
class RideLink : public CameraFixture {
 protected:
  void SetUp() override {
    engine.build([&](dl::Engine& e) {
      addStraight(e, 600.0f);
      dl::GameObject& cam = e.createObject("MainCamera");
      lens_ = &cam.addComponent<dl::Camera>();
      boost_ = &e.createObject("BoostEffect");
      // Starts hidden, so finding it active later shows that boosting turned it on.
      boost_->setActive(false);
      gph_ = &e.createObject("GamePlay").addComponent<GamePlayScript_Handler>();
      gph_->mainCamera = cam;
      gph_->boostEffect = *boost_;
    });
    BikeBuild where;
    where.position = {0.0f, 0.4f, 0.0f};
    BikeTuning t = arcadeBikeTuning();
    // With automatic gears off, the test can put the bike in gear by hand.
    t.setting.automaticGear = false;
    bike_ = &buildBike(engine, t, where);
    gph_->Bikes = {bike_->gameObject()};
  }
  dl::Camera* lens_ = nullptr;
  dl::GameObject* boost_ = nullptr;
  GamePlayScript_Handler* gph_ = nullptr;
  BikeControl* bike_ = nullptr;
};

TEST_F(RideLink, BikeShowsTheBoostEffectAndFlagsTheBoostView) {
  frame();
  EXPECT_EQ(bike_->FOV.get(), lens_);
  bike_->currentGear = 3;
  bike_->NeutralGear = false;
  engine.input().setAxisOverride("Vertical", 1.0f);
  engine.input().pressKey(dl::Key::LeftShift);
  for (int i = 0; i < 10; ++i) {
    // Sets the speed again before each step, so the bike is doing 15 forward whatever the last
    // step did to it. Ten steps of 0.02 s hold the boost for 0.2 s.
    bike_->myRigidbody->setVelocity(bike_->transform().forward() * 15.0f);
    engine.step(0.02f);
  }
  EXPECT_TRUE(boost_->activeSelf());
  EXPECT_TRUE(bike_->isBoostFOV);  // the follow camera widens the view on it
  engine.input().releaseKey(dl::Key::LeftShift);
  engine.step(0.02f);
  EXPECT_FALSE(boost_->activeSelf());
}

TEST_F(RideLink, LookCameraTurnsTowardTheRideBike) {
  dl::GameObject& watcher = engine.createObject("Watcher");
  watcher.transform().setPosition({10.0f, 3.0f, -5.0f});
  watcher.addComponent<LookCamera>();
  frame();
  // Worked out after the frame from both final positions, so the expected direction matches where
  // the bike stands by then.
  const dl::Vec3 to =
      glm::normalize(bike_->transform().position() - watcher.transform().position());
  EXPECT_VEC3_NEAR(watcher.transform().forward(), to, 1e-3f);
}

}  // namespace
}  // namespace game::test
