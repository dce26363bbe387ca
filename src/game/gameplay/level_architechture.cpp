#include "game/gameplay/level_architechture.h"

#include "engine/core/log.h"
#include "game/gameplay/game_play_script_handler.h"

namespace game {
namespace {

// Holds the level by handle, not by `this`: the sequence belongs to the ride controller and may
// outlive a level root that a level end switches off or a scene load removes.
dl::Routine cutSceneSequence(dl::Ref<LevelArchitechture> level) {
  if (level->cutscene) level->cutscene->setActive(true);
  co_await dl::WaitGame{level->delay};
  if (!level) co_return;
  auto& gph = GamePlayScript_Handler::gph;
  if (gph && !gph->isCutSceneSkipped) {
    gph->VehicleIntialize();
    dl::log("not skpped ");
  }
  if (level->cutscene) level->cutscene->setActive(false);
}

}  // namespace

dl::Routine LevelArchitechture::cutSceneInitilized() {
  return cutSceneSequence(dl::Ref<LevelArchitechture>(this));
}

}  // namespace game
