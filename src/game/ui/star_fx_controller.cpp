#include "game/ui/star_fx_controller.h"

#include "engine/core/time.h"

namespace game {

void starFxController::awake() {
  myStarFxController = this;
}

void starFxController::frameStep() {
  if (!isEnd) {
    currentDelay -= time().deltaTime();
    if (currentDelay <= 0.0f) {
      if (currentEa == ea) {
        isEnd = true;
        currentEa = 0;
        currentDelay = delay;
      } else {
        currentDelay = delay;
        // A star index past the row (ea larger than the row) shows nothing instead of failing.
        if (currentEa >= 0 && currentEa < static_cast<int>(starFX.size()) && starFX[currentEa])
          starFX[currentEa]->setActive(true);
        ++currentEa;
      }
    }
  }
  // No key restarts the reveal: the Down arrow is the brake, and a player braking into the
  // finish would hide the stars just earned. Reset() is for the screens that replay the row.
}

void starFxController::Reset() {
  for (size_t i = 0; i < 3 && i < starFX.size(); ++i)
    if (starFX[i]) starFX[i]->setActive(false);
  currentEa = 0;
  isEnd = false;
  currentDelay = delay;
}

}  // namespace game
