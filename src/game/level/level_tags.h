/*
 * Holds the vocabulary of level files as compile-time string constants, grouped into one fixed
 * array per kind of name. Two templates work on these arrays whatever their length: one tests
 * whether a name belongs to a list, the other writes the list out as text.
 */
#pragma once
// The names a level file may use: trigger tags (the contract with the ride's trigger handler),
// ground surface tags (the bike's ground list), material looks and scenery kinds.
#include <array>
#include <string>
#include <string_view>

namespace game::level_names {

inline constexpr std::string_view kLevelComplete = "Levelcomplete";
inline constexpr std::string_view kLevelFail = "LevelFail";
inline constexpr std::string_view kNosPickUp = "NosPickUp";
inline constexpr std::string_view kStunt = "Stunt";
inline constexpr std::string_view kTimePick = "TimePick";
inline constexpr std::string_view kGravity = "Gravity";
inline constexpr std::string_view kFinishTrigger = "FinishTrigger";
inline constexpr std::string_view kDoor = "door";
inline constexpr std::string_view kCameraHeight = "CameraHeight";
// This name and the next are not in kTriggerTags, so contains() on that list rejects them.
inline constexpr std::string_view kStartPoint = "StartPoint";
inline constexpr std::string_view kCheckPoint = "CheckPoint";

// The stated size must match the list: one too large leaves empty entries, and contains() would
// then accept an empty name.
inline constexpr std::array<std::string_view, 9> kTriggerTags{
    kLevelComplete, kLevelFail,     kNosPickUp, kStunt,        kTimePick,
    kGravity,       kFinishTrigger, kDoor,      kCameraHeight,
};

inline constexpr std::array<std::string_view, 3> kSurfaces{"street", "dirt", "grass"};

// Each name here has a recipe in track_look.cpp; one added without a recipe would be drawn plain
// grey.
inline constexpr std::array<std::string_view, 13> kLooks{
    "dirt",  "grass",   "asphalt", "wood",     "metal", "sand",  "concrete",
    "crate", "stripes", "checker", "redwhite", "rock",  "water",
};

inline constexpr std::array<std::string_view, 10> kDecorKinds{
    "cone", "flag", "banner", "tyres", "hay", "tree", "arch", "tower", "stand", "arrow",
};

// The match is exact, case included: "Street" is not found in kSurfaces.
template <size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

template <size_t N>
std::string joined(const std::array<std::string_view, N>& names) {
  std::string out;
  for (std::string_view n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

}  // namespace game::level_names
