#pragma once
// The splash scene's component: moves on to the menu scene as soon as it starts.
#include "engine/core/component.h"

namespace game {

class SplashVideo : public dl::Component {
 protected:
  void start() override;
};

}  // namespace game
