#include "game/economy/claim_time.h"

#include <gtest/gtest.h>

#include "engine/core/wall_clock.h"

namespace game {
namespace {

// 2030-01-10 12:00:00 UTC: 640298736000000000 ticks since 0001-01-01; with the top bit set, as a
// signed number, that is the text below.
constexpr const char* kStored = "-8583073300854775808";
constexpr Ticks kMoment{640'298'736'000'000'000};

TEST(ClaimTime, ReadsAndWritesTheStoredForm) {
  auto reading = dl::parseWallReading("2030-01-10T12:00");
  ASSERT_TRUE(reading);
  EXPECT_EQ(ticksOf(reading->utc), kMoment);
  EXPECT_EQ(decodeClaimTime(kStored), kMoment);
  EXPECT_EQ(encodeClaimTime(kMoment), kStored);
  EXPECT_EQ(ticksOf(dl::WallTimePoint{}), kUnixEpochTicks);
  // The stored moment is UTC: a clock 2 h ahead of UTC reads the same instant.
  dl::ManualWallClock clock(reading->utc, std::chrono::hours{2});
  EXPECT_EQ(encodeClaimTime(utcNowTicks(clock)), kStored);
  EXPECT_EQ(localNowTicks(clock) - utcNowTicks(clock), std::chrono::hours{2});
}

TEST(ClaimTime, TextOfAnyOtherFormIsNoTime) {
  const char* bad[] = {
      "junk",
      "",
      "-8583073300854775808 ",  // trailing space
      "640298736000000000",     // a positive number: the top bit is clear
      "-4611686018427387904",   // both top bits set
      "-6067993060854775808",   // one tick past the year 9999
      "-99999999999999999999",  // beyond 64 bits
      "0x8000000000000000",
  };
  for (const char* text : bad)
    EXPECT_FALSE(decodeClaimTime(text)) << text;
}

}  // namespace
}  // namespace game
