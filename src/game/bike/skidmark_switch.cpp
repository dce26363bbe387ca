/*
 * Enables or disables the skidmark component on a wheel's object; without one, nothing happens.
 */
#include "game/bike/skidmark_switch.h"

#include "game/bike/wheel_skidmarks.h"

namespace game {

void setSkidmarkEmitter(dl::GameObject& wheelObject, bool on) {
  if (auto* emitter = wheelObject.getComponent<WheelSkidmarks>()) emitter->setEnabled(on);
}

}  // namespace game
