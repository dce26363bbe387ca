#pragma once
// Rides the bike along a level's centre line the way a player would: through the input axes
// (throttle, steering), the boost key on marked straights, and the brake where a segment asks
// for a lower speed, early enough to be down to it there. It drives input only, so the bike's own
// rules do the rest.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "game/level/center_line.h"

namespace game {

class BikeControl;

struct AutopilotSettings {
  float lookAheadMin = 6.0f;        // m ahead of the nearest centre-line point
  float lookAheadPerSpeed = 0.12f;  // m of extra look-ahead per speed unit
  float fullSteerAngle = 25.0f;     // degrees of heading error that give full steering
  float targetSpeed = 200.0f;       // speed units to hold where the line sets no limit
  float brakingDecel = 6.0f;        // m/s² it counts on when braking for a slower stretch ahead
  float brakingLookAhead = 120.0f;  // m ahead over which slower stretches are braked for
};

class Autopilot : public dl::Component {
 public:
  std::vector<CenterLinePoint> centerLine;
  dl::Ref<BikeControl> bike;
  AutopilotSettings settings;

  // What it asked for last (for tests and the debug view).
  float throttle() const { return throttle_; }
  float steering() const { return steering_; }
  bool boosting() const { return boosting_; }
  size_t segment() const { return segment_; }

  // The point the bike steers to, `distance` m along the line beyond the bike's projection.
  dl::Vec3 pointAhead(const dl::Vec3& from, float distance);

 protected:
  void frameStep() override;
  void onDisable() override;

 private:
  size_t nearestSegment(const dl::Vec3& at) const;
  float speedLimit(const dl::Vec3& at) const;
  float throttle_ = 0, steering_ = 0;
  bool boosting_ = false;
  size_t segment_ = 0;
};

}  // namespace game
