/*
 * Converts the number words of script commands and gives a message for those out of range. The
 * command's first words pick the rule, and every conversion goes through finiteNumber, so NaN,
 * infinity and trailing characters are refused alike. No state is kept between calls. Required
 * words are indexed without a size test, so a command must already have them when it gets here.
 */
#include "app/script_numbers.h"

#include <cmath>
#include <limits>

namespace dl {
namespace {

std::optional<double> finiteNumber(const std::string& s) {
  try {
    size_t used = 0;
    double v = std::stod(s, &used);
    // stod stops at the first character it cannot use: "5x" uses 1 of 2 characters and is refused.
    // It also reads "nan" and "inf", hence isfinite.
    if (used != s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;  // not a number, or out of double's range
  }
}

std::optional<std::string> seconds(const std::string& word) {
  auto v = finiteNumber(word);
  if (!v) return "not a number of seconds (finite): " + word;
  if (*v < 0 || *v > kMaxScriptWaitSeconds) return "seconds must be from 0 to 1000000: " + word;
  return std::nullopt;
}

}  // namespace

std::optional<int> scriptInt(const std::string& word) {
  auto v = finiteNumber(word);
  // Tested before the cast, because converting an out-of-range double to int is undefined. "1e3"
  // passes as 1000; "2.5" does not.
  if (!v || std::trunc(*v) != *v || *v < std::numeric_limits<int32_t>::min() ||
      *v > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int>(*v);
}

std::optional<std::string> checkScriptNumbers(const ScriptCommand& c) {
  const auto& w = c.words;
  if (w[0] == "wait") {
    if (w[1] == "frames") {
      auto v = finiteNumber(w[2]);
      if (!v || std::trunc(*v) != *v || *v < 0 || *v > kMaxScriptWaitFrames)
        return "frames must be a whole number from 0 to 1000000000: " + w[2];
    } else if (w[1] == "game" || w[1] == "real") {
      return seconds(w[2]);
    } else if (w[1] == "end") {
      if (w.size() > 2) return seconds(w[2]);  // its timeout
    } else if (w.size() > 3) {
      return seconds(w[3]);  // the timeout of wait active|inactive
    }
  } else if (w[0] == "key" && w[1] == "tap" && w.size() > 3) {
    return seconds(w[3]);  // how long the tap holds the key
  } else if (w[0] == "pad" && w[1] == "axis") {
    auto v = finiteNumber(w[3]);
    if (!v || *v < -1 || *v > 1) return "a controller axis goes from -1 to 1: " + w[3];
  } else if (w[0] == "set" && w[2] == "int") {
    if (!scriptInt(w[4])) return "not a whole number in the range of a 32-bit int: " + w[4];
  } else if (w[0] == "set" && w[2] == "float") {
    auto v = finiteNumber(w[4]);
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max())
      return "not a finite number in the range of a float: " + w[4];
  }
  return std::nullopt;
}

}  // namespace dl
