#pragma once
// The follow camera on its own object, with a target to follow.
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/ui/widgets.h"
#include "game/bike/bike_control.h"
#include "game/camera/bike_camera.h"
#include "game/scenes/bike_builder.h"
#include "support/engine_fixture.h"
#include "support/test_track.h"

namespace game::test {

class CameraFixture : public dl::test::EngineFixture {
 protected:
  BikeCamera& makeCamera() {
    dl::GameObject& o = createObject("MainCamera");
    lens_ = &o.addComponent<dl::Camera>();
    camera_ = &o.addComponent<BikeCamera>();
    return *camera_;
  }

  // A built bike whose own steps are switched off, so the test sets its state.
  BikeControl& pausedBike() {
    build([&](dl::Engine& e) { addStraight(e, 100.0f); });
    BikeBuild where;
    where.position = {0.0f, 0.45f, 0.0f};
    BikeControl& bike = buildBike(engine, arcadeBikeTuning(), where);
    bike.setEnabled(false);
    bike.myRigidbody->setKinematic(true);
    return bike;
  }

  // A screen dashboard with every element.
  void makeDashboard(BikeCamera& cam) {
    auto element = [&](const char* name) -> dl::GameObject& { return createObject(name); };
    cam.BikeUI.NosButton = element("NosButton");
    cam.BikeUI.SpeedoMeter = element("SpeedoMeter");
    cam.BikeUI.tachometerNeedle = element("Needle").addComponent<dl::Image>();
    cam.BikeUI.barShiftGUI = element("ShiftBar").addComponent<dl::Image>();
    cam.BikeUI.speedText = element("Speed").addComponent<dl::Text>();
    cam.BikeUI.GearText = element("Gear").addComponent<dl::Text>();
  }

  void frame(float dt = dl::test::kFrame) { step(dt); }
  void tap(dl::Key key) {
    input().pressKey(key);
    frame();
    input().releaseKey(key);
  }

  dl::Camera* lens_ = nullptr;
  BikeCamera* camera_ = nullptr;
};

}  // namespace game::test
