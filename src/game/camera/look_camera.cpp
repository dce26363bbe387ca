#include "game/camera/look_camera.h"

#include "engine/core/game_object.h"
#include "game/gameplay/game_play_script_handler.h"

namespace game {

void LookCamera::frameStep() {
  GamePlayScript_Handler* gph = GamePlayScript_Handler::gph.get();
  if (!gph || gph->Bikes.empty()) return;
  if (dl::GameObject* bike = gph->Bikes[0].get())
    transform().lookAt(bike->transform().position(), dl::kVecUp);
}

}  // namespace game
