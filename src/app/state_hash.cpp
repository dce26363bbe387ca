/*
 * Feeds the ride's state into one running hash and formats the result as hex. The order of the
 * values is part of the result, and a missing bike, body or handler adds nothing. The frame count
 * goes in too, so two runs must be compared at the same frame.
 */
#include "app/state_hash.h"

#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/fnv_hash.h"
#include "engine/physics/rigid_body.h"
#include "game/bike/bike_control.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/state/stored_keys.h"

namespace dl {
namespace {}  // namespace

uint64_t rideStateHash(Engine& engine) {
  BitHasher h;
  if (auto* bike = engine.findObjectOfType<game::BikeControl>()) {
    const Transform& t = bike->transform();
    h.vec(t.position());
    Quat q = t.rotation();
    h.f(q.x);
    h.f(q.y);
    h.f(q.z);
    h.f(q.w);
    if (auto* body = bike->gameObject().getComponent<RigidBody>()) {
      h.vec(body->velocity());
      h.vec(body->angularVelocity());
    }
    h.f(bike->speed);
    h.i(bike->currentGear);
  }
  if (auto* gph = game::GamePlayScript_Handler::gph.get()) h.f(gph->totalTime);
  h.i(engine.prefs().getInt(game::keys::kTotalCoins.str(), 0));
  h.i(engine.time().frameCount());
  return h.h;
}

std::string hexHash(uint64_t hash) {
  // Sixteen digits and the terminating zero; 255 gives 00000000000000ff.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
  return buf;
}

}  // namespace dl
