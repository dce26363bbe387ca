#pragma once
#include <cstdint>

namespace game {

// What a rewarded video in a ride grants.
enum class RewardType : int32_t { Nos = 0, Time = 1, Revive = 2, Coins = 3 };

}  // namespace game
