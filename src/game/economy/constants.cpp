/*
 * Forwards the daily bonus's reads and writes to the engine's settings store and caches nothing
 * between calls.
 */
#include "game/economy/constants.h"

#include "engine/core/engine_services.h"
#include "engine/core/prefs.h"
#include "game/state/stored_keys.h"

namespace game {
namespace {

// Dereferences the engine pointer unchecked, so an engine must be current.
dl::Prefs& store() {
  return dl::prefsOf(*dl::currentEngine());
}

}  // namespace

void Constants::SetDailyBonusDontShowAgain(int32_t value) {
  store().setInt(DAILY_BONUS_DONT_SHOW_AGAIN, value);
}

int32_t Constants::GetDailyBonusDontShowAgain() {
  return store().getInt(DAILY_BONUS_DONT_SHOW_AGAIN, keys::kDailyBonusDontShowAgain.fallback);
}

void Constants::SetDailyBonusNumber(int32_t value) {
  store().setInt(DAILY_BONUS_NUMBER, value);
}

// The number comes back unchecked; DailyBonus offers entry 0 when it is no entry.
int32_t Constants::GetDailyBonusNumber() {
  return store().getInt(DAILY_BONUS_NUMBER, keys::kDailyBonusNumber.fallback);
}

void Constants::SetDailyBonusLastTime(const std::string& value) {
  store().setString(DAILY_BONUS_LAST_TIME, value);
}

// An absent key and a stored empty text both read as empty; HasDailyBonusLastTime tells them
// apart.
std::string Constants::GetDailyBonusLastTime() {
  return store().getString(DAILY_BONUS_LAST_TIME, "");
}

bool Constants::HasDailyBonusLastTime() {
  return store().hasKey(DAILY_BONUS_LAST_TIME);
}

void Constants::DeleteDailyBonusLastTime() {
  store().deleteKey(DAILY_BONUS_LAST_TIME);
}

}  // namespace game
