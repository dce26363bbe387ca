#include "app/ride_outcome.h"

#include "engine/core/engine_services.h"
#include "engine/core/time.h"
#include "game/gameplay/game_play_script_handler.h"

namespace dl {
namespace {
// The level end freezes the ride at a time scale of 1e-5; anything this slow is frozen.
constexpr float kFrozenBelow = 1e-3f;
}  // namespace

RideOutcome rideOutcome(Engine&) {
  const game::GamePlayScript_Handler* c = game::GamePlayScript_Handler::gph.get();
  if (!c) return RideOutcome::None;
  if (!c->level_complete_or_fail_event) return RideOutcome::Riding;
  return c->completed() ? RideOutcome::Completed : RideOutcome::Failed;
}

bool rideEndSettled(Engine& engine) {
  RideOutcome o = rideOutcome(engine);
  return (o == RideOutcome::Completed || o == RideOutcome::Failed) &&
         timeOf(engine).timeScale() < kFrozenBelow;
}

}  // namespace dl
