/*
 * Turns clock readings into ticks and packs UTC ticks into a signed decimal text, which decoding
 * checks before unpacking.
 */
#include "game/economy/claim_time.h"

#include <charconv>

namespace game {
namespace {

constexpr uint64_t kLocalKindBit = uint64_t{1} << 63;
constexpr uint64_t kUtcKindBit = uint64_t{1} << 62;
constexpr uint64_t kTickMask = kUtcKindBit - 1;

}  // namespace

Ticks ticksOf(dl::WallTimePoint utc) {
  return kUnixEpochTicks + std::chrono::duration_cast<Ticks>(utc.time_since_epoch());
}

Ticks utcNowTicks(const dl::WallClock& clock) {
  return ticksOf(clock.utcNow());
}

Ticks localNowTicks(const dl::WallClock& clock) {
  return utcNowTicks(clock) + std::chrono::duration_cast<Ticks>(clock.localOffset());
}

std::string encodeClaimTime(Ticks utc) {
  // The top bit makes the signed number negative: 0 ticks is written as -9223372036854775808.
  uint64_t bits = kLocalKindBit | (static_cast<uint64_t>(utc.count()) & kTickMask);
  return std::to_string(static_cast<int64_t>(bits));
}

std::optional<Ticks> decodeClaimTime(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text, trailing characters and numbers beyond 64 bits all end here.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  uint64_t bits = static_cast<uint64_t>(value);
  // Zero and positive numbers lack the top bit; -1 has both bits set, so it is refused too.
  if (!(bits & kLocalKindBit) || (bits & kUtcKindBit)) return std::nullopt;
  Ticks ticks{static_cast<int64_t>(bits & kTickMask)};
  if (ticks > kMaxTicks) return std::nullopt;
  return ticks;
}

}  // namespace game
