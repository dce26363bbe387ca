/*
 * Supplies the system's UTC time and zone offset, and parses written clock readings. Parsing runs
 * one reader over the text, date and time first and then the zone, and checks ranges only once the
 * whole text has been consumed. The helpers return null on success or a message, and the first
 * message stops the later steps and reaches the caller.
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
  if (!localtime_r(&now, &local)) return std::chrono::minutes{0};
  // tm_gmtoff is in seconds east of UTC, so 19800 becomes 330 minutes.
  return std::chrono::minutes{local.tm_gmtoff / 60};
}

namespace {

// Reads a clock reading left to right: fixed-width numbers and the marks between them.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  // Exactly `digits` decimal digits, moving past them.
  bool number(int digits, int& out) {
    if (pos_ + digits > text_.size()) return false;
    const char* first = text_.data() + pos_;
    // from_chars alone would accept a minus sign or stop early at a non-digit, so "-5" or "5:"
    // must be turned away before it runs.
    for (int i = 0; i < digits; ++i)
      if (first[i] < '0' || first[i] > '9') return false;
    std::from_chars(first, first + digits, out);
    pos_ += digits;
    return true;
  }
  // Moves past `c` when it comes next.
  bool mark(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool done() const { return pos_ == text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int offsetMinutes = 0;
};

// "YYYY-MM-DDTHH:MM" with optional ":SS"; nullptr, or what is wrong.
const char* readDateTime(Reader& r, Fields& f) {
  if (!(r.number(4, f.year) && r.mark('-') && r.number(2, f.month) && r.mark('-') &&
        r.number(2, f.day) && r.mark('T') && r.number(2, f.hour) && r.mark(':') &&
        r.number(2, f.minute)))
    return "expected YYYY-MM-DDTHH:MM";
  if (r.mark(':') && !r.number(2, f.second)) return "expected two digits of seconds";
  return nullptr;
}

// Nothing, "Z", "+hh:mm" or "-hh:mm".
const char* readZone(Reader& r, Fields& f) {
  if (r.mark('Z')) return nullptr;
  // Without a sign nothing is consumed and the offset stays 0; any leftover text is caught by the
  // caller's done() check.
  const int sign = r.mark('+') ? 1 : r.mark('-') ? -1 : 0;
  if (sign == 0) return nullptr;
  int h = 0, m = 0;
  if (!(r.number(2, h) && r.mark(':') && r.number(2, m)))
    return "expected a zone offset +hh:mm or -hh:mm";
  // "+14:00" is 840 minutes and passes, "+14:01" is 841 and fails, and "+13:60" fails on its
  // minutes.
  if (m > 59 || h * 60 + m > 14 * 60) return "zone offset out of range";
  f.offsetMinutes = sign * (h * 60 + m);
  return nullptr;
}

std::chrono::year_month_day dateOf(const Fields& f) {
  using namespace std::chrono;
  return {year{f.year}, month{static_cast<unsigned>(f.month)}, day{static_cast<unsigned>(f.day)}};
}

const char* checkFields(const Fields& f) {
  // Signed 64-bit nanoseconds counted from 1970 run out in 2262, so this range converts without
  // overflow.
  if (f.year < 1970 || f.year > 2199) return "year out of range (1970 to 2199)";
  // The calendar check knows leap years: 2024-02-29 passes and 2023-02-29 does not.
  if (!dateOf(f).ok()) return "no such day";
  if (f.hour > 23 || f.minute > 59 || f.second > 59) return "no such time of day";
  return nullptr;
}

}  // namespace

std::optional<WallReading> parseWallReading(std::string_view text, std::string* error) {
  using namespace std::chrono;
  Reader r(text);
  Fields f;
  const char* why = readDateTime(r, f);
  if (!why) why = readZone(r, f);
  if (!why && !r.done()) why = "unexpected text after the time";
  if (!why) why = checkFields(f);
  if (why) {
    if (error) *error = why;
    return std::nullopt;
  }
  minutes offset{f.offsetMinutes};
  sys_seconds local = sys_days{dateOf(f)} + hours{f.hour} + minutes{f.minute} + seconds{f.second};
  // 12:00 at +02:00 is 10:00 UTC, hence the subtraction.
  return WallReading{WallTimePoint{local - offset}, offset};
}

}  // namespace dl
