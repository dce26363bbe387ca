#pragma once
// The racing HUD's clock and progress: time since the start signal, and how far along the track
// the bike is, as a figure and a bar. Pro levels show their own count-down clock instead.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace game {

// Share (0..1) of the polyline `line` before the point on it nearest to `p`; 0 for a line of
// fewer than two points or no length.
float progressAlong(const std::vector<dl::Vec3>& line, const dl::Vec3& p);

// "0:42.3": minutes, seconds and tenths.
std::string elapsedFigure(float seconds);

class RideProgress : public dl::Component {
 public:
  dl::Ref<dl::GameObject> bike;
  std::vector<dl::Vec3> line;  // the track from start to finish
  dl::Ref<dl::Text> elapsedText;
  dl::Ref<dl::Text> percentText;
  dl::Ref<dl::Image> bar;  // scaled along x by the progress, from its left end
  float elapsed = 0;       // s of game time since the start signal

 protected:
  void frameStep() override;

 private:
  float best_ = 0;  // progress never runs backwards on screen after a respawn or a wobble
};

// The panel at the top left, under the banner's room: elapsed time, a progress bar and its
// figure. `line` runs from the start to the finish.
RideProgress& buildRideProgress(dl::Engine& engine, dl::GameObject& bike,
                                std::vector<dl::Vec3> line, float bannerRoom);

}  // namespace game
