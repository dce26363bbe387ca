#pragma once
// Adding coins without overflow: a balance near the top of the 32-bit range plus a reward stays
// at the largest balance (and a debit at the bottom at the smallest) instead of wrapping round
// to a negative balance.
#include <cstdint>
#include <limits>

namespace game {

constexpr int32_t coinSum(int32_t balance, int32_t amount) {
  const int64_t sum = int64_t{balance} + int64_t{amount};
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

}  // namespace game
