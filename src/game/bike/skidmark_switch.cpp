// The emitter type comes with the skid marks; until they are part of the build a wheel object
// never carries one and the switch has nothing to do.
#include "game/bike/skidmark_switch.h"

#if __has_include("game/bike/wheel_skidmarks.h")
#include "game/bike/wheel_skidmarks.h"
#define DIRTLINE_HAS_SKIDMARKS 1
#endif

namespace game {

void setSkidmarkEmitter([[maybe_unused]] dl::GameObject& wheelObject, [[maybe_unused]] bool on) {
#ifdef DIRTLINE_HAS_SKIDMARKS
  if (auto* emitter = wheelObject.getComponent<WheelSkidmarks>()) emitter->setEnabled(on);
#endif
}

}  // namespace game
