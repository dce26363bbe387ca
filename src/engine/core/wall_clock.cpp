/*
 * Supplies the current UTC moment and zone offset from the system, and turns a written local time
 * into a UTC moment plus its offset. The parser keeps one position in the text, which the small
 * readers move forward as they match. Date and time-of-day ranges are checked only once the whole
 * text is consumed, so trailing text is reported before an impossible day.
 */
#include "engine/core/wall_clock.h"

#include <time.h>

#include <charconv>

namespace dl {

WallTimePoint SystemWallClock::utcNow() const {
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

std::chrono::minutes SystemWallClock::localOffset() const {
  time_t now = time(nullptr);
  struct tm local {};
  // tm_gmtoff counts seconds east of UTC, so 7200 becomes 120 minutes; a failed conversion reads
  // as UTC.
  if (!localtime_r(&now, &local)) return std::chrono::minutes{0};
  return std::chrono::minutes{local.tm_gmtoff / 60};
}

namespace {

// Reads exactly `digits` decimal digits at `pos`, moving past them.
bool readNumber(std::string_view text, size_t& pos, int digits, int& out) {
  if (pos + digits > text.size()) return false;
  const char* first = text.data() + pos;
  // from_chars alone would accept a minus sign or stop early at a non-digit, so each character is
  // checked first.
  for (int i = 0; i < digits; ++i)
    if (first[i] < '0' || first[i] > '9') return false;
  std::from_chars(first, first + digits, out);
  pos += digits;
  return true;
}

bool expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

std::optional<WallReading> fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<WallReading> parseWallReading(std::string_view text, std::string* error) {
  using namespace std::chrono;
  size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!readNumber(text, pos, 4, y) || !expect(text, pos, '-') || !readNumber(text, pos, 2, mo) ||
      !expect(text, pos, '-') || !readNumber(text, pos, 2, d) || !expect(text, pos, 'T') ||
      !readNumber(text, pos, 2, h) || !expect(text, pos, ':') || !readNumber(text, pos, 2, mi))
    return fail(error, "expected YYYY-MM-DDTHH:MM");
  // The comma steps over the colon before reading, so a trailing ":" without digits is an error,
  // while no colon leaves s at 0.
  if (pos < text.size() && text[pos] == ':' && (++pos, !readNumber(text, pos, 2, s)))
    return fail(error, "expected two digits of seconds");
  int offsetMinutes = 0;
  if (pos < text.size() && text[pos] == 'Z') {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    int sign = text[pos++] == '-' ? -1 : 1;
    int oh = 0, om = 0;
    if (!readNumber(text, pos, 2, oh) || !expect(text, pos, ':') || !readNumber(text, pos, 2, om))
      return fail(error, "expected a zone offset +hh:mm or -hh:mm");
    if (om > 59 || oh * 60 + om > 14 * 60) return fail(error, "zone offset out of range");
    offsetMinutes = sign * (oh * 60 + om);
  }
  if (pos != text.size()) return fail(error, "unexpected text after the time");
  // A signed 64-bit nanosecond count ends in the year 2262, so these years fit WallTimePoint.
  if (y < 1970 || y > 2199) return fail(error, "year out of range (1970 to 2199)");
  year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok()) return fail(error, "no such day");
  if (h > 23 || mi > 59 || s > 59) return fail(error, "no such time of day");
  minutes offset{offsetMinutes};
  sys_seconds local = sys_days{date} + hours{h} + minutes{mi} + seconds{s};
  // 12:00 with +02:00 gives an offset of 120 and a utc of 10:00.
  return WallReading{WallTimePoint{local - offset}, offset};
}

}  // namespace dl
