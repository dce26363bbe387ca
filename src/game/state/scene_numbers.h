#pragma once
// The game's three scenes by index, in the order they are first shown.
namespace game {

inline constexpr int kSplashScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kRideScene = 2;

}  // namespace game
