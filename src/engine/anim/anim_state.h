#pragma once
// The data of a skeletal animator's states: poses as rotations (and shifts) of bones away from
// their rest pose, and the parameter tests that weigh each state. Plain records, no behaviour.
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace dl {

// One bone's change from its rest pose in a state.
struct BoneOffset {
  int bone = 0;      // index into Animator::bones
  Vec3 euler{0};     // degrees, local, applied after the rest rotation
  Vec3 position{0};  // m, local, added to the rest position
};

// A factor of a state's weight: Clamp01((value - from) / (to - from)) of a float parameter, so
// `from` > `to` reads as a falling ramp. from == to is a step at that value.
struct ParamRamp {
  std::string param;
  float from = 0;
  float to = 1;
};

// A factor of a state's weight: 1 while a flag parameter has `value`, else 0.
struct FlagTest {
  std::string param;
  bool value = true;
};

struct AnimState {
  std::string name;
  std::vector<ParamRamp> ramps;
  std::vector<FlagTest> flags;
  std::vector<BoneOffset> pose;
  // An additive state is laid over the others with its own weight (a lean on top of the seat);
  // the other states share one whole weight between them.
  bool additive = false;
};

}  // namespace dl
