/*
 * Packs the autopilot as a callback that, given an engine, bike and centre line, creates one
 * object carrying both the driver and the dialog answerer.
 */
#include "game/autopilot/autopilot_rider.h"

#include "engine/core/engine_services.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/dialog_answerer.h"
#include "game/bike/bike_control.h"

namespace game {

RideRider autopilotRider(bool acceptVideos) {
  return [acceptVideos](dl::Engine& e, BikeControl& bike,
                        const std::vector<CenterLinePoint>& centerLine) {
    dl::GameObject& pilot = createObject(e, "Autopilot");
    auto& a = pilot.addComponent<Autopilot>();
    a.bike = bike;
    // The pilot keeps its own copy of the line.
    a.centerLine = centerLine;
    pilot.addComponent<DialogAnswerer>().acceptVideos = acceptVideos;
  };
}

}  // namespace game
