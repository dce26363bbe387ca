#include "game/gameplay/get_check_point.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/gameplay/check_point_respawn.h"
#include "game/gameplay/game_play_script_handler.h"

namespace game {
namespace {
constexpr float kMessageSeconds = 2.0f;  // game time
}

void GetCheckPoint::onTriggerEnter(dl::Collider& other) {
  if (!CheckPoint_Respawn::bikeOf(other)) return;
  startRoutine(positionSavedMessage());
  // Active zones only; passing an earlier checkpoint again makes it the respawn point again.
  for (CheckPoint_Respawn* zone : engine().findObjectsOfType<CheckPoint_Respawn>())
    zone->assignRespawnPoint(&gameObject());
}

dl::Routine GetCheckPoint::positionSavedMessage() {
  auto text = [] {
    auto& gph = GamePlayScript_Handler::gph;
    return gph ? gph->positionSavedText.get() : nullptr;
  };
  if (auto* t = text()) t->setActive(true);
  co_await dl::WaitGame{kMessageSeconds};
  if (auto* t = text()) t->setActive(false);
}

}  // namespace game
