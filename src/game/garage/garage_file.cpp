/*
 * Turns the JSON text of a garage into a Garage, or into a list of issues and no garage. The file
 * reader passes its text to parseGarageText, which goes through bikes, riders, prices and the
 * video reward in that order. Accepted values overwrite the defaults of the spec structs; a
 * refused one is recorded as an issue and reading goes on, so one pass can report several
 * mistakes. Rules that span the lists run only after a pass without issues. At the end, the game's
 * loader logs the issues and falls back to the standard garage, while the command-line check
 * prints them and returns a status.
 */
#include "game/garage/garage_file.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <set>
#include <sstream>

#include "engine/core/asset_dir.h"
#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "game/level/level_json_reader.h"
#include "game/level/level_syntax.h"

namespace game {
namespace {

using R = JsonObjectReader;

// The "over 1 MB" message in parseGarageFile states this limit in words, so the two change
// together.
constexpr size_t kMaxFileBytes = 1u << 20;
// Every bike and rider is built and shown in the menu's showrooms: a garage holds a few dozen.
constexpr size_t kMaxBikes = 32;
constexpr size_t kMaxRiders = 32;

// Stream formatting drops trailing zeros, so a limit reads "0.25" or "400" in a message where
// std::to_string would give "400.000000".
std::string figure(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// A number of the garage with a range of its own: what the ride can carry, not what a level's
// coordinates may be.
struct Limit {
  // Both ends are accepted values.
  float low, high;
  const char* what;  // says what the number is, for the message
};

constexpr Limit kPower{0.25f, 4.0f, "power is a multiple of the standard engine's torque"};
constexpr Limit kBoost{0.25f, 4.0f, "boost is a multiple of the standard engine's torque"};
constexpr Limit kGrip{0.25f, 4.0f, "grip is a multiple of the standard tyre's friction"};
// Serves two numbers: the speed limit in a bike's tuning and the reached speed in its figures.
constexpr Limit kTopSpeed{40.0f, 400.0f, "a top speed is in speed units"};
constexpr Limit kZeroTo100{1.0f, 60.0f, "zero to 100 is in seconds"};

// An absent key or a refused value leaves `out` as it came in, which is the default of the spec
// being filled.
void limited(R& r, const char* key, const Limit& limit, float& out) {
  const Json* v = r.raw(key);
  if (!v) return;
  const std::string range =
      std::string(limit.what) + ", " + figure(limit.low) + " to " + figure(limit.high);
  if (!v->is_number()) {
    r.error(r.at(key), range + " (found " + std::string(v->type_name()) + ")");
    return;
  }
  const double d = v->get<double>();
  // Compared as a double, before narrowing: 4.00000001 is refused for a limit of 4, though as a
  // float it would round to 4 and pass. The negated form also refuses a NaN.
  if (!(d >= limit.low && d <= limit.high)) {
    r.error(r.at(key), range + " (found " + figure(static_cast<float>(d)) + ")");
    return;
  }
  out = static_cast<float>(d);
}

// False (with the reason recorded) when the list under `key` holds more than `most` entries.
bool withinCount(R& r, const char* key, size_t most, const char* what) {
  // Only the count is judged here: an absent key or a value that is no list passes. Exactly `most`
  // entries pass too, so 32 bikes are read and 33 are refused.
  const Json* list = r.raw(key);
  if (!list || !list->is_array() || list->size() <= most) return true;
  r.error(r.at(key), "holds " + std::to_string(list->size()) + " " + what + "; a garage holds " +
                         std::to_string(most) + " at most");
  return false;
}

void readColor(R& r, const char* key, dl::Color& out) {
  if (auto c = r.color(key)) out = *c;
}

// The match is exact, case included: "Round" is refused where "round" is allowed, and `out` then
// keeps its default.
void oneOf(R& r, const char* key, std::initializer_list<const char*> allowed, std::string& out) {
  auto v = r.text(key);
  if (!v) return;
  for (const char* a : allowed)
    if (*v == a) {
      out = *v;
      return;
    }
  std::string list;
  for (const char* a : allowed)
    list += (list.empty() ? "" : ", ") + std::string(a);
  r.error(r.at(key), "\"" + *v + "\" is not one of " + list);
}

// Gives an empty string when there is no usable name.
std::string name(R& r) {
  if (!r.require("name")) return {};
  auto n = r.text("name");
  if (n && n->empty()) r.error(r.at("name"), "the name is empty");
  return n.value_or("");
}

void readBike(R& r, BikeSpec& b) {
  b.name = name(r);
  r.object("look", [&](R& l) {
    readColor(l, "paint", b.look.paint);
    readColor(l, "trim", b.look.trim);
    readColor(l, "frame", b.look.frame);
    readColor(l, "seat", b.look.seat);
    readColor(l, "rims", b.look.rims);
    oneOf(l, "tank", {"round", "slim", "block"}, b.look.tank);
    oneOf(l, "exhaust", {"low", "high", "twin"}, b.look.exhaust);
    oneOf(l, "fenders", {"short", "long"}, b.look.fenders);
    if (auto n = l.integer("number")) {
      if (*n < 0 || *n > 99)
        l.error(l.at("number"), "a race number is 0 to 99");
      else
        b.look.number = *n;
    }
  });
  r.object("tuning", [&](R& t) {
    limited(t, "power", kPower, b.tuning.power);
    limited(t, "boost", kBoost, b.tuning.boost);
    limited(t, "grip", kGrip, b.tuning.grip);
    limited(t, "topSpeed", kTopSpeed, b.tuning.topSpeed);
  });
  // Unlike the look and the tuning, the figures have no usable defaults: theirs are 0, below both
  // ranges, so a missing one has to be an issue.
  if (r.require("figures", "the stats panel shows them"))
    r.object("figures", [&](R& f) {
      if (f.require("topSpeed")) limited(f, "topSpeed", kTopSpeed, b.figures.topSpeed);
      if (f.require("zeroTo100")) limited(f, "zeroTo100", kZeroTo100, b.figures.zeroTo100);
    });
}

void readRider(R& r, RiderSpec& s) {
  s.name = name(r);
  r.object("look", [&](R& l) {
    readColor(l, "suit", s.look.suit);
    readColor(l, "trim", s.look.trim);
    readColor(l, "helmet", s.look.helmet);
    readColor(l, "visor", s.look.visor);
    readColor(l, "gloves", s.look.gloves);
    readColor(l, "boots", s.look.boots);
  });
}

void readPrices(R& r, Garage& g) {
  if (!r.require("costOfProduct", "the price of every bike and rider")) return;
  const Json* list = r.raw("costOfProduct");
  if (!list->is_array()) {
    r.error(r.at("costOfProduct"), "expected a list of whole numbers");
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& v = (*list)[i];
    std::string place = r.at("costOfProduct") + "/" + std::to_string(i);
    // The type test comes first so that get is not called on a string or a list. A price written
    // 10.0 is not an integer and is refused. The upper limit also keeps the cast to int32_t below
    // from overflowing.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 100000000) {
      r.error(place, "a price is a whole number of coins, 0 to 100000000");
      // Skipping an entry shifts the later prices down: [0, -5, 300] leaves 300 at entry 1. The
      // list is not used in that state, because the recorded issue refuses the whole garage.
      continue;
    }
    g.costOfProduct.push_back(static_cast<int32_t>(v.get<int64_t>()));
  }
}

// Rules across the lists: at least one of each, distinct names, a price for every number.
void checkTogether(const Garage& g, const IssueSink& sink) {
  // Runs on lists that were read without issues, so the counts here are those of the file.
  if (g.bikes.empty()) sink.add("/bikes", "there must be at least one bike");
  if (g.riders.empty()) sink.add("/riders", "there must be at least one rider");
  std::set<std::string> seen;
  for (size_t i = 0; i < g.bikes.size(); ++i)
    if (!g.bikes[i].name.empty() && !seen.insert(g.bikes[i].name).second)
      sink.add("/bikes/" + std::to_string(i) + "/name",
               "another bike is already called \"" + g.bikes[i].name + "\"");
  // Bikes and riders are compared apart, so a bike and a rider may share a name.
  seen.clear();
  for (size_t i = 0; i < g.riders.size(); ++i)
    if (!g.riders[i].name.empty() && !seen.insert(g.riders[i].name).second)
      sink.add("/riders/" + std::to_string(i) + "/name",
               "another rider is already called \"" + g.riders[i].name + "\"");
  // Bike n and rider n share a price, so the longer list decides: 5 bikes and 3 riders need 5
  // prices, not 8. Extra prices are accepted.
  size_t needed = std::max(g.bikes.size(), g.riders.size());
  if (g.costOfProduct.size() < needed)
    sink.add("/costOfProduct", "has " + std::to_string(g.costOfProduct.size()) + " price(s) for " +
                                   std::to_string(g.bikes.size()) + " bike(s) and " +
                                   std::to_string(g.riders.size()) + " rider(s): it needs " +
                                   std::to_string(needed) + " (bike n and rider n cost entry n)");
}

}  // namespace

GarageResult parseGarageText(const std::string& text, const std::string& file) {
  GarageResult result;
  try {
    std::optional<Json> root = parseLevelJson(text, file, result.issues);
    if (!root) return result;
    if (!root->is_object()) {
      result.issues.push_back({file, "", 0, 0, "the garage file holds one JSON object { ... }"});
      return result;
    }
    Garage g;
    IssueSink sink{file, &result.issues};
    R reader(*root, "", sink);
    // An oversized list is skipped whole, before an entry is built. The reference from
    // emplace_back is good only until the next entry grows the vector, so readBike must not keep
    // it.
    if (reader.require("bikes") && withinCount(reader, "bikes", kMaxBikes, "bikes"))
      reader.eachObject("bikes", [&](R& r, size_t) { readBike(r, g.bikes.emplace_back()); });
    if (reader.require("riders") && withinCount(reader, "riders", kMaxRiders, "riders"))
      reader.eachObject("riders", [&](R& r, size_t) { readRider(r, g.riders.emplace_back()); });
    readPrices(reader, g);
    if (auto v = reader.integer("videoReward")) {
      // Zero is allowed; without the key the default reward stands.
      if (*v < 0)
        reader.error(reader.at("videoReward"), "a reward cannot be negative");
      else
        g.videoReward = *v;
    }
    reader.finish();
    // Stops before the cross-list rules, which would mislead on a partial garage: 33 refused bikes
    // leave the list empty and would also be reported as "at least one bike".
    if (!result.issues.empty()) return result;
    checkTogether(g, sink);
    // The sink writes into result.issues, so this test sees what checkTogether has just added.
    if (result.issues.empty()) result.garage = std::move(g);
  } catch (const std::exception& e) {
    // Keeps the rule that a garage never comes together with issues, wherever the exception was
    // thrown.
    result.garage.reset();
    result.issues.push_back({file, "", 0, 0, std::string("cannot read the garage: ") + e.what()});
  }
  return result;
}

GarageResult parseGarageFile(const std::filesystem::path& path) {
  std::string file = path.string();
  std::string why;
  std::optional<std::string> text = dl::readPlainFile(path, kMaxFileBytes, why);
  if (!text) {
    // Tests for a prefix of the reader's message, so it depends on that wording; with other words
    // the failure would fall through to the general message below.
    if (why.rfind("larger than", 0) == 0)
      return {std::nullopt, {{file, "", 0, 0, "the file is too large for a garage (over 1 MB)"}}};
    // A missing file is recognised by comparing the reason with the system's own text for ENOENT.
    return {std::nullopt,
            {{file, "", 0, 0,
              why == std::strerror(ENOENT) ? "no such file" : "cannot read the file: " + why}}};
  }
  return parseGarageText(*text, file);
}

std::filesystem::path defaultGarageFile() {
  return dl::assetDir() / "garage.json";
}

// Always yields a garage to ride, so a caller that must know about a refusal should use
// parseGarageFile.
Garage loadGarageOrFallback(const std::filesystem::path& path) {
  GarageResult r = parseGarageFile(path);
  if (r.garage) return std::move(*r.garage);
  for (const LevelIssue& issue : r.issues)
    dl::logWarning("garage: " + formatIssue(issue));
  dl::logWarning("garage: the file is refused; riding the one standard bike and rider");
  return fallbackGarage();
}

int runGarageCheck(const std::filesystem::path& path, std::ostream& out) {
  GarageResult r = parseGarageFile(path);
  for (const LevelIssue& issue : r.issues)
    out << formatIssue(issue) << "\n";
  if (r.garage)
    out << r.garage->bikes.size() << " bike(s), " << r.garage->riders.size() << " rider(s), "
        << r.garage->costOfProduct.size() << " price(s): sound\n";
  else
    out << r.issues.size() << " problem(s) in " << path.string() << "\n";
  // 0 for an accepted file, 1 for a refused one, so a script can act on the status.
  return r.garage ? 0 : 1;
}

}  // namespace game
