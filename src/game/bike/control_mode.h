#pragma once
// Where the bike reads its rider input from.
#include <cstdint>

namespace game {

enum class ControlMode : int32_t {
  simple = 1,  // keyboard and game-controller axes
  touch = 2,   // on-screen controls (written through the follow camera)
};

}  // namespace game
