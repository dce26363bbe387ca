#pragma once
// The daily bonus's three stored keys and their typed reads and writes (on the running engine's
// settings store). Nothing else touches these keys.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class Constants {
 public:
  static inline const std::string DAILY_BONUS_DONT_SHOW_AGAIN = "DAILY_BONUS_DONT_SHOW_AGAIN";
  static inline const std::string DAILY_BONUS_NUMBER = "DAILY_BONUS_NUMBER_";
  static inline const std::string DAILY_BONUS_LAST_TIME = "DAILY_BONUS_LAST_TIME_";

  // 1 = a bonus may be offered, 0 = the last one offered was claimed (default 1).
  static void SetDailyBonusDontShowAgain(int32_t value);
  static int32_t GetDailyBonusDontShowAgain();
  // Index of the entry due on the next consecutive day (default 0).
  static void SetDailyBonusNumber(int32_t value);
  static int32_t GetDailyBonusNumber();
  // The moment of the last claim as stored text (see claim_time.h); empty when absent.
  static void SetDailyBonusLastTime(const std::string& value);
  static std::string GetDailyBonusLastTime();
  static bool HasDailyBonusLastTime();
  static void DeleteDailyBonusLastTime();
};

}  // namespace game
