/*
 * Re-aims its object each frame at whichever bike the ride then holds; without one, the rotation
 * stays.
 */
#include "game/camera/look_camera.h"

#include "engine/core/game_object.h"
#include "game/state/ride_links.h"

namespace game {

void LookCamera::frameStep() {
  RideLinks* ride = RideLinks::current();
  if (!ride) return;
  if (dl::GameObject* bike = ride->rideBike())
    transform().lookAt(bike->transform().position(), dl::kVecUp);
}

}  // namespace game
