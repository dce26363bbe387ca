#pragma once
// Keeps its node turned away from a target node (a mirror, a rear light facing backward).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace game {

class RearLookAt : public dl::Component {
 public:
  dl::Ref<dl::GameObject> target;
  dl::Vec3 position{0.0f};  // added to the look direction

 protected:
  void frameStep() override;
};

}  // namespace game
