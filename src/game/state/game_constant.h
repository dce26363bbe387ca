#pragma once
// Process-wide values that outlive a scene but not a run of the game, and the level-status
// helpers on the settings store. Scenes hand over to each other only through these and the store.
#include <string>

#include "game/state/stored_keys.h"

namespace game {

class GameConstant {
 public:
  // 0 racing mode, 1 mega-ramp mode, 2 pro mode.
  static inline int selectedMode = 0;
  static inline int vehicleNo = 0;  // bike index of the ride's look
  static inline int GorilaNo = 0;   // rider index of the ride's look
  // Attempts of the current ride: 1 at set-up, +1 per revive.
  static inline int respawnCount = 1;
  static inline int nosCount = 1;
  // Level numbers from this one on are the player's own levels (files in the data folder's
  // levels/): numbered in the order they were read, always open, and they pay no coins.
  static constexpr int kFirstPlayerLevel = 101;
  static bool isPlayerLevel(int level) { return level >= kFirstPlayerLevel; }

  // Puts every value back to its initial value: called once at program start (and by tests).
  static void ResetForNewRun();

  // Marks a level card open: writes 1 under "LEVEL_STATUS_<mode>_<level>".
  static void SetLevelStatus(int modeIndex, int levelIndex);
  // True when the stored status is exactly 1; card 0 of every mode reads open by default.
  static bool GetLevelStatus(int modeIndex, int levelIndex);

 private:
  // Prefix of the status keys (the whole key is built by keys::levelStatus).
  static inline const std::string LEVEL_STATUS{keys::kLevelStatusPrefix};
};

}  // namespace game
