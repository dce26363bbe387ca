// The dashboard on the screen and its mirror on the bike, and the field of view from speed.
#include <algorithm>
#include <cmath>
#include <string>

#include "camera_fixture.h"

namespace game::test {
namespace {

// Checks that the follow camera shows the bike's gear, speed, shift charge and revs on the screen
// and on the bike's own instruments, and that it sets the lens's field of view from speed and
// boost. Set-up pairs a paused bike with a camera and a full dashboard, assigning the target
// before StartCam. Each test then writes the bike's fields directly, runs frames and reads the
// widgets or the lens. Since the bike's own steps are off, the written values hold until the test
// changes them.
class Dashboard : public CameraFixture {
 protected:
  void SetUp() override {
    bike_ = &pausedBike();
    BikeCamera& cam = makeCamera();
    makeDashboard(cam);
    cam.target = bike_->gameObject();
    cam.StartCam();
  }
  BikeControl& bike() { return *bike_; }
  BikeCamera& cam() { return *camera_; }
  float needleTurn(const dl::Ref<dl::Image>& needle) {
    // Brings the angle into the signed half-turn range, so a needle at 270 degrees reads as -90
    // and can be compared with -thisAngle.
    return dl::Mathf::DeltaAngle(0.0f, needle->transform().localEulerAngles().z);
  }
  BikeControl* bike_ = nullptr;
};

TEST_F(Dashboard, GearIndicatorByGearboxGearAndSpeed) {
  const dl::Color green{0, 1, 0, 1}, red{1, 0, 0, 1}, white{1, 1, 1, 1};
  // Gear 0 stands for reverse. The automatic rows only fix that 0.5 counts as standing and 12 as
  // moving; the exact threshold between them is left open.
  const struct {
    bool automatic;
    int gear;
    bool neutral;
    float speed;
    const char* text;
    dl::Color color;
  } cases[] = {
      {true, 3, false, 0.5f, "N", white},   // standing: neutral whatever the gear
      {true, 0, false, 12.0f, "R", red},    // moving in reverse
      {true, 2, false, 12.0f, "2", green},  // moving forward
      {false, 0, true, 30.0f, "N", white},  // manual neutral, even when moving
      {false, 3, false, 0.0f, "3", green},  // manual shows the gear when standing
      {false, 0, false, 0.0f, "R", red},
  };
  for (const auto& c : cases) {
    // One bike serves all rows, so each row sets all four fields and nothing carries over from the
    // row before.
    bike().bikeSetting.automaticGear = c.automatic;
    bike().currentGear = c.gear;
    bike().NeutralGear = c.neutral;
    bike().speed = c.speed;
    frame();
    const std::string where = std::string(c.text) + " at " + std::to_string(c.speed);
    EXPECT_EQ(cam().BikeUI.GearText->text, c.text) << where;
    EXPECT_EQ(cam().BikeUI.GearText->color, c.color) << where;
    EXPECT_EQ(bike().speedometers.GearText->text, c.text) << where;
    EXPECT_EQ(bike().speedometers.GearText->color, c.color) << where;
    // The camera keeps the raw gear whatever the text says: in the first row it is 3 while the
    // display shows N.
    EXPECT_EQ(cam().gearst(), c.gear);
  }
}

TEST_F(Dashboard, SpeedFigureBoostButtonAndShiftBar) {
  bike().speed = 0.5f;
  bike().powerShift = 50.0f;
  frame();
  EXPECT_FALSE(cam().BikeUI.NosButton->activeSelf());
  EXPECT_EQ(cam().BikeUI.speedText->text, "0");
  // The bar's x scale is the charge over 100, so 50 gives half its length.
  EXPECT_FLOAT_EQ(cam().BikeUI.barShiftGUI->transform().localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(bike().speedometers.barShiftGUI->transform().localScale().x, 0.5f);

  bike().speed = 45.9f;
  frame();
  EXPECT_TRUE(cam().BikeUI.NosButton->activeSelf());
  EXPECT_EQ(cam().BikeUI.speedText->text, "45");  // truncated, not rounded
  EXPECT_EQ(bike().speedometers.speedText->text, "45");
}

TEST_F(Dashboard, RevNeedleAngle) {
  const struct {
    // The rows fit rpm / 20 - 175, capped at 90: 1000 gives 50 - 175 = -125, while 6000 would give
    // 125 and stops at 90. The cap is reached at 5300.
    float rpm, angle;
  } cases[] = {{0.0f, -175.0f}, {3500.0f, 0.0f}, {6000.0f, 90.0f}, {1000.0f, -125.0f}};
  for (const auto& c : cases) {
    bike().motorRPM = c.rpm;
    // A single frame is enough even from 6000 down to 1000, so the needle must follow the revs
    // without smoothing.
    frame();
    EXPECT_FLOAT_EQ(cam().thisAngle(), c.angle) << c.rpm;
    // The needles turn the other way round: -thisAngle about z.
    EXPECT_NEAR(needleTurn(cam().BikeUI.tachometerNeedle), -c.angle, 1e-3f) << c.rpm;
    EXPECT_NEAR(needleTurn(bike().speedometers.tachometerNeedle), -c.angle, 1e-3f) << c.rpm;
  }
}

TEST_F(Dashboard, FieldOfViewSettlesOnTheSpeedsValueWithoutJumps) {
  const struct {
    // The settled view is 60 + speed / 10, at most 90: 45 gives 64.5, and 300 and 400 both give
    // 90. Each row starts where the last one ended, so the final row covers the full 30 degrees
    // back, at least 0.25 per frame on average over 120 frames.
    float speed, fov;
  } cases[] = {{0.0f, 60.0f}, {45.0f, 64.5f}, {300.0f, 90.0f}, {400.0f, 90.0f}, {0.0f, 60.0f}};
  for (const auto& c : cases) {
    bike().speed = c.speed;
    float last = lens_->fieldOfView, jump = 0.0f;
    for (int i = 0; i < 120; ++i) {  // 2 s
      frame();
      jump = std::max(jump, std::fabs(lens_->fieldOfView - last));
      last = lens_->fieldOfView;
    }
    EXPECT_FLOAT_EQ(lens_->fieldOfView, c.fov) << c.speed;
    EXPECT_LE(jump, CameraFov::kMaxFrameStep) << c.speed;
  }
  // A slow frame moves the view no further than a fast one may.
  bike().speed = 300.0f;
  // The last row left the view at 60, so half a second in one frame may add just one step to that.
  frame(0.5f);
  EXPECT_NEAR(lens_->fieldOfView, 60.0f + CameraFov::kMaxFrameStep, 1e-4f);
}

TEST_F(Dashboard, BoostWidensTheViewTo100AndBackToTheSpeedsValue) {
  bike().speed = 40.0f;
  for (int i = 0; i < 60; ++i)
    frame();
  // 60 + 40 / 10 = 64, the value the view must come back to after the boost.
  ASSERT_FLOAT_EQ(lens_->fieldOfView, 64.0f);
  bike().isBoostFOV = true;
  float last = lens_->fieldOfView, jump = 0.0f;
  for (int i = 0; i < 90; ++i) {  // 1.5 s: on the way
    frame();
    jump = std::max(jump, std::fabs(lens_->fieldOfView - last));
    last = lens_->fieldOfView;
  }
  EXPECT_GT(lens_->fieldOfView, 70.0f);
  EXPECT_LT(lens_->fieldOfView, 100.0f);
  for (int i = 0; i < 120; ++i)  // past 3 s
    frame();
  EXPECT_FLOAT_EQ(lens_->fieldOfView, 100.0f);
  // The loop above does not update this. Without a fresh start value, the first difference on the
  // way back would span the rest of the widening and break the step limit.
  last = lens_->fieldOfView;
  bike().isBoostFOV = false;
  for (int i = 0; i < 130; ++i) {  // past 2 s
    frame();
    jump = std::max(jump, std::fabs(lens_->fieldOfView - last));
    last = lens_->fieldOfView;
  }
  EXPECT_FLOAT_EQ(lens_->fieldOfView, 64.0f);
  EXPECT_LE(jump, CameraFov::kMaxFrameStep);
}

TEST_F(Dashboard, MirrorIsSkippedWhenTheBikeControllerIsGone) {
  // Removes the controller component only; the bike's object stays as the camera's target.
  destroy(bike());
  frame();
  bike_ = nullptr;
  // A marker text: any write of the speed would replace it.
  cam().BikeUI.speedText->text = "kept";
  frame();  // no controller: nothing to show, nothing breaks
  EXPECT_EQ(cam().BikeUI.speedText->text, "kept");
  EXPECT_EQ(cam().bikeScript(), nullptr);
}

}  // namespace
}  // namespace game::test
