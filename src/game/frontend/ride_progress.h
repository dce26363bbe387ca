#pragma once
// The racing HUD's clock and progress: time since the start signal, and how far along the track
// the bike is, as a figure and a bar. Pro levels show their own count-down clock instead.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace game {

// How far a rider has come along a level's centre line, measured on the ground (height left
// out, so a jump's flight counts like the ground beneath it). Only positions near the line count,
// and only up to a short reach ahead of the best so far: a rider lost in a field, or one who
// crosses to a later leg of the line, gains nothing. 100 % is where the line meets the finish,
// even when the line runs on past it.
class LineProgress {
 public:
  static constexpr float kCorridor = 12.0f;  // m to either side of the line that still count
  static constexpr float kReach = 80.0f;     // m ahead of the best so far that may count

  LineProgress() = default;
  // `finishCorners` are points of the finish line; the share is 1 where the line first comes
  // level with the nearest of them. Without any, the whole line is the ride.
  LineProgress(std::vector<dl::Vec3> line, const std::vector<dl::Vec3>& finishCorners);

  // Takes the rider's position and gives the share (0..1) ridden so far; never falls.
  float update(const dl::Vec3& p);
  float share() const;
  float finishDistance() const { return finish_; }  // m along the line

 private:
  std::vector<dl::Vec3> line_;
  float finish_ = 0;  // m along the line to the finish
  float best_ = 0;    // m along the line reached so far
};

// "0:42.3": minutes, seconds and tenths.
std::string elapsedFigure(float seconds);

class RideProgress : public dl::Component {
 public:
  dl::Ref<dl::GameObject> bike;
  LineProgress line;  // the track from start to finish
  dl::Ref<dl::Text> elapsedText;
  dl::Ref<dl::Text> percentText;
  dl::Ref<dl::Image> bar;  // scaled along x by the progress, from its left end
  float elapsed = 0;       // s of game time since the start signal

 protected:
  void frameStep() override;
};

// The panel at the top left, under the banner's room: elapsed time, a progress bar and its
// figure. `line` runs from the start past the finish; `finishCorners` mark the finish line.
RideProgress& buildRideProgress(dl::Engine& engine, dl::GameObject& bike,
                                std::vector<dl::Vec3> line,
                                const std::vector<dl::Vec3>& finishCorners, float bannerRoom);

}  // namespace game
