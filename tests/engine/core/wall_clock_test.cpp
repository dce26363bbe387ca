/*
 * Checks that text readings of a local clock become a UTC moment plus a zone offset, that
 * malformed readings are refused with a reason, and that a device hands out the manual clock it
 * was given. The parser returns an empty result on failure and can report the cause through an
 * optional error string.
 */
#include "engine/core/wall_clock.h"

#include <gtest/gtest.h>

#include "engine/core/device.h"

namespace dl {
namespace {

using namespace std::chrono;

// Builds expected values straight from calendar fields, independently of the parser under test.
WallTimePoint utc(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
  return WallTimePoint{sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} +
                       seconds{s}};
}

// UTC is the local reading minus its offset: 01:30 at -05:30 gives 07:00, and the offset is -(5 *
// 60 + 30) = -330 minutes. Without a zone the offset is 0.
TEST(WallReading, ReadsALocalClockReadingWithItsZone) {
  struct Case {
    const char* text;
    WallTimePoint utc;
    int offsetMinutes;
  } cases[] = {
      {"2030-01-10T12:00", utc(2030, 1, 10, 12, 0), 0},
      {"2030-01-10T12:00Z", utc(2030, 1, 10, 12, 0), 0},
      {"2030-01-10T12:00:30", utc(2030, 1, 10, 12, 0, 30), 0},
      {"2030-01-10T12:00+02:00", utc(2030, 1, 10, 10, 0), 120},
      {"2030-01-10T01:30-05:30", utc(2030, 1, 10, 7, 0), -330},
      {"2028-02-29T23:59:59+14:00", utc(2028, 2, 29, 9, 59, 59), 14 * 60},
  };
  for (const Case& c : cases) {
    std::string error;
    auto r = parseWallReading(c.text, &error);
    // Stops the test here on failure, since the next lines dereference the result.
    ASSERT_TRUE(r) << c.text << ": " << error;
    EXPECT_EQ(r->utc, c.utc) << c.text;
    EXPECT_EQ(r->offset.count(), c.offsetMinutes) << c.text;
  }
}

// The cases sit near the accepted limits: 2030 is no leap year, unlike 2028 above, and +15:00
// fails where +14:00 passes.
TEST(WallReading, RefusesWhatIsNotAMomentWithAReason) {
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "expected"},
      {"2030-01-10 12:00", "expected"},
      {"2030-1-10T12:00", "expected"},
      {"2030-02-29T12:00", "no such day"},
      {"2030-13-01T12:00", "no such day"},
      {"2030-01-10T24:00", "no such time"},
      {"2030-01-10T12:60", "no such time"},
      {"2030-01-10T12:00+15:00", "offset out of range"},
      {"2030-01-10T12:00+0200", "zone offset"},
      {"1969-12-31T23:59", "year out of range"},
      {"2030-01-10T12:00 ", "unexpected text"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message from an earlier case cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(parseWallReading(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
  }
}

TEST(WallClockOnDevice, AManualClockStandsStillUntilMoved) {
  HeadlessDevice device;
  auto reading = parseWallReading("2030-01-10T12:00+01:00");
  ASSERT_TRUE(reading);
  device.setWallClock(std::make_unique<ManualWallClock>(reading->utc, reading->offset));
  // The unchecked cast relies on the manual clock having just been installed. The device owns it,
  // so this reference lasts only while the device keeps that clock.
  auto& clock = static_cast<ManualWallClock&>(device.wallClock());
  EXPECT_EQ(clock.utcNow(), utc(2030, 1, 10, 11, 0));
  EXPECT_EQ(clock.localOffset(), minutes{60});
  clock.advance(hours{30});
  // 11:00 UTC plus 30 hours is 17:00 the next day. Reading through the device shows that it shares
  // the clock that was advanced.
  EXPECT_EQ(device.wallClock().utcNow(), utc(2030, 1, 11, 17, 0));
  device.setWallClock(nullptr);  // refused: a device always has a clock
  EXPECT_EQ(device.wallClock().utcNow(), utc(2030, 1, 11, 17, 0));
}

}  // namespace
}  // namespace dl
