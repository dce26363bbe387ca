#pragma once
// The rider's skeleton by bone and the animator states that pose it on the bike: seated at
// speed, leaning left and right (laid over the seat), tucked in the air, looking back while
// reversing, and at rest with the left foot down.
#include <vector>

#include "engine/anim/anim_state.h"

namespace game {

enum RiderBone : int {
  kHips,
  kSpine,
  kHead,
  kUpperArmL,
  kForeArmL,
  kHandL,
  kUpperArmR,
  kForeArmR,
  kHandR,
  kThighL,
  kShinL,
  kFootL,
  kThighR,
  kShinR,
  kFootR,
  kRiderBones
};

// Driven by "speed" (speed units, negative reversing), "right" (-1..1) and "grounded".
std::vector<dl::AnimState> riderStates();

}  // namespace game
