/*
 * Walks the bike list once, giving control to the chosen bike and taking it from the others. The
 * camera takes its target, views and biker from the chosen bike.
 */
#include "game/gameplay/bike_switch.h"

#include "game/bike/bike_control.h"
#include "game/bike/bike_require.h"
#include "game/camera/bike_camera.h"

namespace game {

void BikeSwitch::CurrentBikeActive(int32_t current) {
  guarded("BikeSwitch", "CurrentBikeActive", [&] {
    for (size_t i = 0; i < Bikes.size(); ++i) {
      dl::GameObject& bike = need(Bikes[i], "bike");
      BikeControl& control = need(bike.getComponent<BikeControl>(), "a BikeControl on the bike");
      if (static_cast<int32_t>(i) == current) {
        auto& cam = need(need(MyCamera, "MyCamera").getComponent<BikeCamera>(), "BikeCamera");
        cam.target = bike;
        cam.Switch = 0;
        cam.cameraSwitchView = control.bikeSetting.cameraSwitchView;
        cam.BikerMan = control.bikeSetting.bikerMan;
        control.activeControl = true;
      } else {
        // Clears the flag of whichever bike had it, so the caller need not switch the old one off
        // first.
        control.activeControl = false;
      }
    }
  });
}

}  // namespace game
