/*
 * Feeds the bike, the level clock, the stored coins and the frame count into one running 64-bit
 * hash, then prints it as text. The order of the calls is part of the result, so hashes compare
 * only between builds that feed the same fields in the same order.
 */
#include "app/state_hash.h"

#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "game/bike/bike_control.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/state/stored_keys.h"

namespace dl {
namespace {

// FNV-1a over the exact bits of each value.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
      h = (h ^ b[i]) * 1099511628211ull;
  }
  // Bits, not values: 0.0f and -0.0f compare equal but hash differently.
  void f(float v) { bytes(&v, sizeof v); }
  void vec(const Vec3& v) {
    f(v.x);
    f(v.y);
    f(v.z);
  }
  void i(int64_t v) { bytes(&v, sizeof v); }
};

}  // namespace

uint64_t rideStateHash(Engine& engine) {
  Hasher h;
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
  // Sixteen digits plus the terminator; leading zeros are kept, so 255 gives 00000000000000ff.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
  return buf;
}

}  // namespace dl
