#pragma once
// Reveals a row of star effects one after another, `delay` s of game time apart, until `ea`
// stars are shown. The level-complete panel sets `ea` to the stars earned.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class starFxController : public dl::Component {
 public:
  static inline dl::Ref<starFxController> myStarFxController;  // the instance created last

  std::vector<dl::Ref<dl::GameObject>> starFX;  // revealed in order
  int ea = 0;                                   // stars to reveal
  int currentEa = 0;                            // stars revealed so far
  float delay = 0.0f;                           // s between stars
  float currentDelay = 0.0f;                    // s until the next star
  bool isEnd = false;                           // the row is complete

  // Hides the first three stars and starts the reveal again.
  void Reset();

 protected:
  void awake() override;
  void frameStep() override;
};

}  // namespace game
