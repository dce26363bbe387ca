#pragma once
// A point of a level's centre line: the line a rider follows from the start to the finish, with
// the straights marked for the boost and the segments that ask for a lower speed.
#include "engine/math/vec.h"

namespace game {

struct CenterLinePoint {
  dl::Vec3 position{0};
  bool boost = false;     // the segment from this point on is a straight for the boost
  float maxSpeed = 0.0f;  // speed units; 0 = no limit on the segment from this point on
};

}  // namespace game
