#pragma once
// How the daily bonus stores a moment: the decimal text of a signed 64-bit number whose top bit
// is set (so the text starts with a minus sign), whose next bit is 0, and whose lower 62 bits
// count 100-nanosecond ticks since 0001-01-01 00:00:00 UTC (proleptic Gregorian calendar).
// Stored data depends on this exact form.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/wall_clock.h"

namespace game {

// 100-nanosecond ticks: a span, or a moment counted from 0001-01-01 00:00:00.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// The tick count of 1970-01-01 00:00:00 UTC.
inline constexpr Ticks kUnixEpochTicks{621'355'968'000'000'000};
// The last tick of 9999-12-31, the latest moment the form is meant to hold.
inline constexpr Ticks kMaxTicks{3'155'378'975'999'999'999};

Ticks ticksOf(dl::WallTimePoint utc);
// The clock's current moment in UTC, and on the local clock (UTC plus the local offset).
Ticks utcNowTicks(const dl::WallClock& clock);
Ticks localNowTicks(const dl::WallClock& clock);

std::string encodeClaimTime(Ticks utc);
// The UTC moment of a stored text; nothing for text that is not a whole number in that form
// (other kinds of number, ticks past year 9999, junk).
std::optional<Ticks> decodeClaimTime(std::string_view text);

}  // namespace game
