#pragma once
// Every key the game keeps in the settings store, with the value a read yields when nothing was
// stored. Stored data depends on these exact names; change none of them.
#include <cstdint>
#include <string>
#include <string_view>

namespace game::keys {

template <class T>
struct StoredKey {
  std::string_view name;
  T fallback;
  std::string str() const { return std::string(name); }
};

// Level number to ride; numbers start at 1.
inline constexpr StoredKey<int32_t> kSelectedLevel{"Selected_level", 1};
// Index of the chosen bike.
inline constexpr StoredKey<int32_t> kSelectedCar{"selectedCar", 0};
// Index of the chosen rider; written only (nothing reads it back).
inline constexpr StoredKey<int32_t> kSelectedGorilla{"selectedGorilla", 0};
// The player's coin balance.
inline constexpr StoredKey<int32_t> kTotalCoins{"totalCoins_Earned", 0};
// 1 = the rate prompt was shown once.
inline constexpr StoredKey<int32_t> kRateDialogShown{"rateDialoug_show", 0};
// 1 = the welcome bonus was taken.
inline constexpr StoredKey<int32_t> kNewDownload{"newDownload", 0};
// Overall and music volume, 0..1.
inline constexpr StoredKey<float> kSavedVolume{"savedVolume", 1.0f};
inline constexpr StoredKey<float> kSavedMusicVolume{"savedMusicVolume", 1.0f};
// When the ride shows its on-screen pads: 0 automatic (after a touch or a mouse press, not
// while keys or a game controller ride), 1 always, 2 never.
inline constexpr StoredKey<int32_t> kTouchPads{"touchPadsShown", 0};
// 1 = the consent question was answered; the answer: 1 yes, 0 no.
inline constexpr StoredKey<int32_t> kConsentAccepted{"ConsentAccepted", 0};
inline constexpr StoredKey<int32_t> kConsentValue{"ConsentValue", 0};
// 1 = a daily bonus may be offered, 0 = it was taken (the name reads the other way).
inline constexpr StoredKey<int32_t> kDailyBonusDontShowAgain{"DAILY_BONUS_DONT_SHOW_AGAIN", 1};
// Index of the daily bonus due next.
inline constexpr StoredKey<int32_t> kDailyBonusNumber{"DAILY_BONUS_NUMBER_", 0};
// Moment the last daily bonus was taken, decimal text of a signed 64-bit time; absent = none.
inline constexpr StoredKey<std::string_view> kDailyBonusLastTime{"DAILY_BONUS_LAST_TIME_", ""};

// 1 = level card `level` of `mode` is open. Card 0 of every mode is open on a fresh install.
inline constexpr std::string_view kLevelStatusPrefix = "LEVEL_STATUS_";
inline std::string levelStatus(int mode, int level) {
  return std::string(kLevelStatusPrefix) + std::to_string(mode) + "_" + std::to_string(level);
}
inline int32_t levelStatusFallback(int level) {
  return level == 0 ? 1 : 0;
}
// Not 0 = bike n is unlocked (bike 0 is always available and never looked up).
inline std::string car(int n) {
  return "Car" + std::to_string(n);
}
// Not 0 = rider n is unlocked (rider 0 is always available and never looked up).
inline std::string gorilla(int n) {
  return "Gorilla" + std::to_string(n);
}
inline constexpr int32_t kUnlockedFallback = 0;

}  // namespace game::keys
