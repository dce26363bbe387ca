/*
 * Reads typed fields from one JSON object and records what is wrong with them instead of throwing
 * or stopping. The typed readers go through value(), which notes each key as asked for and, if
 * present, as used. finish() compares the object's keys with those two sets, so it has to run
 * after the last read. A failed read gives an empty optional, and the caller can go on to the next
 * field.
 */
#include "game/level/level_json_reader.h"

#include "game/level/level_limits.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace game {
namespace {

// Levenshtein distance, for "did you mean" hints on short keys.
size_t editDistance(const std::string& a, const std::string& b) {
  // One row of the usual table is enough. Before step i, row[j] is the distance from the first i -
  // 1 characters of a to the first j of b; diag keeps the upper left value, which has been
  // overwritten by then.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j)
    row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      // Swapped neighbours cost two edits: "widht" against "width" gives 2.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

std::string show(float v) {
  // A stream drops trailing zeros, so 0.5 shows as 0.5 where std::to_string gives 0.500000.
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

// The object is held by reference and must outlive the reader; the sink is copied, but both copies
// write to the same issue list.
JsonObjectReader::JsonObjectReader(const Json& object, std::string pointer, const IssueSink& sink)
    : object_(object), pointer_(std::move(pointer)), sink_(sink) {}

bool JsonObjectReader::require(const std::string& key, const std::string& why) {
  // has() notes the key as asked for, not as used. A required key must still be read, or finish()
  // reports it as unknown.
  if (has(key)) return true;
  error(at(key), why.empty() ? "missing" : "missing: " + why);
  return false;
}

const Json* JsonObjectReader::value(const std::string& key) {
  // Noted before the lookup, so that an absent key can be suggested for a misspelt one.
  asked_.insert(key);
  auto it = object_.find(key);
  if (it == object_.end()) return nullptr;
  // Counts as used even if its type proves wrong later, so finish() does not report the same key a
  // second time.
  used_.insert(key);
  return &*it;
}

const Json* JsonObjectReader::array(const std::string& key) {
  const Json* v = value(key);
  if (!v) return nullptr;
  if (!v->is_array()) {
    wrongType(at(key), "a list", *v);
    return nullptr;
  }
  return v;
}

// The library calls a list "array"; it is renamed here to match the wording of the expected types.
void JsonObjectReader::wrongType(const std::string& place, const char* expected,
                                 const Json& found) const {
  error(place, std::string("expected ") + expected + ", found " +
                   (found.is_array() ? "a list" : std::string(found.type_name())));
}

bool JsonObjectReader::inRange(const std::string& place, float v, Range range) const {
  // Applies to Range::Any too, so a value that passes is finite and within the coordinate limit
  // whatever it measures.
  if (!std::isfinite(v) || std::fabs(v) > level_limits::kMaxCoordinate) {
    error(place, "the number is too large (a level stays within " +
                     show(level_limits::kMaxCoordinate) + " m of its origin)");
    return false;
  }
  if (range == Range::Positive && !(v > 0)) {
    error(place, "must be above 0 (found " + show(v) + ")");
    return false;
  }
  if (range == Range::NonNegative && v < 0) {
    error(place, "must not be negative (found " + show(v) + ")");
    return false;
  }
  return true;
}

std::optional<float> JsonObjectReader::number(const std::string& key, Range range) {
  const Json* v = value(key);
  if (!v) return std::nullopt;
  if (!v->is_number()) {
    wrongType(at(key), "a number", *v);
    return std::nullopt;
  }
  float f = v->get<float>();
  if (!inRange(at(key), f, range)) return std::nullopt;
  return f;
}

std::optional<int> JsonObjectReader::integer(const std::string& key) {
  const Json* v = value(key);
  if (!v) return std::nullopt;
  // The library stores 2.0 as a floating-point number, so it is refused although its value is
  // whole.
  if (!v->is_number_integer()) {
    wrongType(at(key), "a whole number", *v);
    return std::nullopt;
  }
  // Compared without negating: -INT64_MIN has no value.
  const bool tooLarge = v->is_number_unsigned()
                            ? v->get<uint64_t>() > 1000000u
                            : v->get<int64_t>() < -1000000 || v->get<int64_t>() > 1000000;
  if (tooLarge) {
    error(at(key), "the number is too large");
    return std::nullopt;
  }
  // The limit of a million either way keeps this conversion from overflowing.
  return v->get<int>();
}

std::optional<bool> JsonObjectReader::flag(const std::string& key) {
  const Json* v = value(key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) {
    wrongType(at(key), "true or false", *v);
    return std::nullopt;
  }
  return v->get<bool>();
}

std::optional<std::string> JsonObjectReader::text(const std::string& key) {
  const Json* v = value(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) {
    wrongType(at(key), "a string", *v);
    return std::nullopt;
  }
  return v->get<std::string>();
}

std::optional<dl::Vec3> JsonObjectReader::vec3(const std::string& key, Range range) {
  const Json* v = value(key);
  if (!v) return std::nullopt;
  return vec3Value(*v, at(key), range);
}

std::optional<dl::Vec3> JsonObjectReader::vec3Value(const Json& v, const std::string& at,
                                                    Range range) const {
  if (!v.is_array() || v.size() != 3) {
    wrongType(at, "a list of 3 numbers [x, y, z]", v);
    return std::nullopt;
  }
  dl::Vec3 out{0};
  bool ok = true;
  // Goes on after a bad component, so one run reports all of them.
  for (int i = 0; i < 3; ++i) {
    const Json& c = v[i];
    std::string place = at + "/" + std::to_string(i);
    if (!c.is_number()) {
      wrongType(place, "a number", c);
      ok = false;
      continue;
    }
    out[i] = c.get<float>();
    // inRange stands on the left of && so that it still runs, and reports, when ok is already
    // false.
    ok = inRange(place, out[i], range) && ok;
  }
  return ok ? std::optional<dl::Vec3>(out) : std::nullopt;
}

std::optional<dl::Color> JsonObjectReader::color(const std::string& key) {
  const Json* v = value(key);
  if (!v) return std::nullopt;
  if (!v->is_array() || (v->size() != 3 && v->size() != 4)) {
    wrongType(at(key), "a colour [r, g, b] or [r, g, b, a]", *v);
    return std::nullopt;
  }
  // The last 1 stays as alpha when the list has three channels.
  float c[4] = {1, 1, 1, 1};
  bool ok = true;
  for (size_t i = 0; i < v->size(); ++i) {
    const Json& e = (*v)[i];
    std::string place = at(key) + "/" + std::to_string(i);
    if (!e.is_number()) {
      wrongType(place, "a number", e);
      ok = false;
      continue;
    }
    c[i] = e.get<float>();
    // Negating the whole test also refuses NaN, which fails both comparisons.
    if (!(c[i] >= 0 && c[i] <= 1)) {
      error(place, "colour channels go from 0 to 1 (found " + show(c[i]) + ")");
      ok = false;
    }
  }
  if (!ok) return std::nullopt;
  return dl::Color{c[0], c[1], c[2], c[3]};
}

// Reports the keys that are present but were never read. A key that was only tested with has()
// still counts as unread.
void JsonObjectReader::finish() {
  for (const auto& [key, v] : object_.items()) {
    (void)v;
    if (!key.empty() && key[0] == '_') continue;
    if (used_.count(key)) continue;
    std::string hint;
    // Starting at 3 admits hints of at most two edits: "heigth" suggests "height" at 2. On a tie
    // the alphabetically first key stays, since asked_ is sorted and a later one must be strictly
    // closer.
    size_t best = 3;
    for (const std::string& known : asked_) {
      size_t d = editDistance(key, known);
      if (d < best) {
        best = d;
        hint = " (did you mean \"" + known + "\"?)";
      }
    }
    error(at(key), "unknown key" + hint);
  }
}

}  // namespace game
