/*
 * Compares the bike's crash and ground state with what earlier frames left, and rumbles once when
 * a crash begins or a hard flight ends.
 */
#include "game/scenes/pad_rumble.h"

#include <algorithm>

#include "engine/core/device.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "game/bike/bike_control.h"

namespace game {

void PadRumble::frameStep() {
  BikeControl* b = bike.get();
  if (!b) return;
  if (b->crash && !crashed_) device().rumble(1.0f, 0.45f);
  crashed_ = b->crash;
  dl::RigidBody* body = b->myRigidbody.get();
  if (!body || body->isKinematic()) {
    airborne_ = fall_ = 0;
    return;
  }
  if (!b->grounded) {
    airborne_ += time().deltaTime();
    fall_ = std::max(fall_, -body->velocity().y);
    return;
  }
  // Landing at 8 m/s gives 0.35 + 2 / 10 = 0.55; from 11.5 m/s on it stays 0.9.
  if (airborne_ >= kMinFlight && fall_ > kHardLanding && !b->crash)
    device().rumble(std::clamp(0.35f + (fall_ - kHardLanding) / 10.0f, 0.35f, 0.9f), 0.2f);
  airborne_ = fall_ = 0;
}

}  // namespace game
