#pragma once
// A keyframed animation of its object's local pose that plays while the component is enabled
// (a door swinging open, a button pulsing). UI elements take the local scale too.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace dl {

struct PoseKey {
  float time = 0;       // s from the start
  Vec3 position{0};     // local offset from the pose at enable
  Vec3 eulerAngles{0};  // degrees, local, added to the pose at enable
  Vec3 scale{1, 1, 1};  // multiplies the scale at enable
};

class Animation : public Component {
 public:
  std::vector<PoseKey> keys;  // sorted by time
  bool loop = false;
  bool playInRealTime = false;
  float elapsed() const { return elapsed_; }
  bool finished() const;

 protected:
  void onEnable() override;
  void onDisable() override;
  void frameStep() override;

 private:
  void apply();
  float elapsed_ = 0;
  bool captured_ = false;
  Vec3 basePosition_{0}, baseScale_{1};
  Quat baseRotation_{1, 0, 0, 0};
};

}  // namespace dl
