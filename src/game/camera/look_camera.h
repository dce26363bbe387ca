#pragma once
// Turns its object to look at the ride's bike every frame.
#include "engine/core/component.h"

namespace game {

class LookCamera : public dl::Component {
 protected:
  void frameStep() override;
};

}  // namespace game
