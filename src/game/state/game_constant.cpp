/*
 * Resets the run's static values and keeps level-open flags in the engine's preference store,
 * which the reset leaves untouched.
 */
#include "game/state/game_constant.h"

#include "engine/core/engine_services.h"
#include "engine/core/prefs.h"

namespace game {

void GameConstant::ResetForNewRun() {
  selectedMode = 0;
  vehicleNo = 0;
  GorilaNo = 0;
  respawnCount = 1;
  nosCount = 1;
}

void GameConstant::SetLevelStatus(int modeIndex, int levelIndex) {
  dl::prefsOf(*dl::currentEngine()).setInt(keys::levelStatus(modeIndex, levelIndex), 1);
}

bool GameConstant::GetLevelStatus(int modeIndex, int levelIndex) {
  // A card never written reads its level's fallback; a stored value other than 1 counts as closed.
  int32_t v =
      dl::prefsOf(*dl::currentEngine())
          .getInt(keys::levelStatus(modeIndex, levelIndex), keys::levelStatusFallback(levelIndex));
  return v == 1;
}

}  // namespace game
