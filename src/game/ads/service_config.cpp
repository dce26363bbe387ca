/*
 * Turns the services file into a ServiceConfig by starting from the built-in values and
 * overwriting only the fields whose entries pass their checks. parseServiceConfig reads and parses
 * the file, then hands each section to a reader with a table from key to target field. Problems
 * are gathered as text along the way and do not stop the remaining entries. loadServiceConfig logs
 * them and installs the result as the one shared configuration.
 */
#include "game/ads/service_config.h"

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/asset_dir.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/plain_file.h"

namespace game {
namespace {

using nlohmann::json;

// 256 << 10 is 262144 bytes, the limit handed to the file reader.
constexpr size_t kMaxConfigBytes = 256u << 10;
constexpr size_t kMaxAdUnitChars = 200;
constexpr double kMaxCapSeconds = 3600;

// A function-local static is built on first use, so current() works however early it is called.
ServiceConfig& currentConfig() {
  static ServiceConfig config;
  return config;
}

// Where in the file, and what is wrong there; each bad entry is one problem and keeps its
// built-in value, every good entry is used.
struct Problems {
  // Refers to the caller's list, which must outlive this object.
  std::vector<std::string>& out;
  void add(const std::string& where, const std::string& what) {
    out.push_back(where + ": " + what);
  }
};

// An ad unit id goes into requests and log lines: printable characters without blanks only, so
// it can never break a line or pose as another one.
bool isPlainId(const std::string& id) {
  // The length is in bytes. The loop lets through 0x21 to 0x7e, so a space (0x20), a line feed
  // (0x0a) and DEL (0x7f) are refused, as is each byte of a non-ASCII UTF-8 character.
  if (id.empty() || id.size() > kMaxAdUnitChars) return false;
  for (unsigned char c : id)
    if (c <= 0x20 || c >= 0x7f) return false;
  return true;
}

enum class StringKind { Link, AdUnit };

// Copies the string members of `object` named in `fields`; anything else is reported.
void readStrings(const json& object, const std::string& where,
                 const std::map<std::string, std::string*>& fields, StringKind kind,
                 Problems& problems) {
  // A section of the wrong type counts as one problem and leaves all its fields at their built-in
  // values.
  if (!object.is_object()) return problems.add(where, "must be an object");
  for (const auto& [key, value] : object.items()) {
    if (!key.empty() && key[0] == '_') continue;  // notes
    const std::string at = where + "/" + key;
    auto it = fields.find(key);
    if (it == fields.end()) {
      problems.add(at, "unknown key");
      continue;
    }
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (!value.is_string() || value.get<std::string>().empty()) {
      problems.add(at, "must be a non-empty string");
      continue;
    }
    std::string text = value.get<std::string>();
    if (kind == StringKind::Link && !dl::isOpenableUrl(text)) {
      problems.add(at, "must be an http or https link");
      continue;
    }
    if (kind == StringKind::AdUnit && !isPlainId(text)) {
      problems.add(at, "must be at most " + std::to_string(kMaxAdUnitChars) +
                           " printable characters without blanks");
      continue;
    }
    *it->second = text;
  }
}

void readSeconds(const json& object, const std::string& where,
                 const std::map<std::string, double*>& fields, Problems& problems) {
  if (!object.is_object()) return problems.add(where, "must be an object");
  for (const auto& [key, value] : object.items()) {
    if (!key.empty() && key[0] == '_') continue;
    const std::string at = where + "/" + key;
    auto it = fields.find(key);
    if (it == fields.end()) {
      problems.add(at, "unknown key");
      continue;
    }
    // The type test guards get<double>(), which throws on a non-number. Both ends of the range are
    // allowed: 0 and 3600 pass, -1 and 3600.5 are reported.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0 ||
        value.get<double>() > kMaxCapSeconds) {
      // The cast makes the message say 3600 and not 3600.000000.
      problems.add(at, "must be a number of seconds from 0 to " +
                           std::to_string(static_cast<int>(kMaxCapSeconds)));
      continue;
    }
    *it->second = value.get<double>();
  }
}

}  // namespace

const ServiceConfig& ServiceConfig::current() {
  return currentConfig();
}

void ServiceConfig::setCurrent(const ServiceConfig& config) {
  // Assigns into the same object, so a reference taken earlier from current() stays valid and
  // shows the new values.
  currentConfig() = config;
}

ServiceConfig parseServiceConfig(const std::filesystem::path& file,
                                 std::vector<std::string>& problems) {
  // Cleared at the start, so the list describes this read alone and is empty when nothing was
  // wrong.
  problems.clear();
  std::string why;
  std::optional<std::string> text = dl::readPlainFile(file, kMaxConfigBytes, why);
  if (!text) {
    problems.push_back(file.string() + ": cannot be read (" + why + ")");
    // An empty initialiser gives a config made of the defaults in the struct.
    return {};
  }
  json doc;
  try {
    doc = json::parse(*text);
  } catch (const json::exception& e) {  // syntax, or a number out of range such as 1e400
    problems.push_back(file.string() + ": " + e.what());
    return {};
  }
  // Entry problems are collected without the file name, which is put in front of each at the end.
  std::vector<std::string> entries;
  Problems p{entries};
  ServiceConfig c;
  if (!doc.is_object()) {
    p.add("/", "must be an object");
  } else {
    for (const auto& [key, value] : doc.items()) {
      if (!key.empty() && key[0] == '_') continue;
      if (key == "links") {
        // The table holds pointers into the local `c`, so a good entry is written straight into
        // the config that is returned.
        readStrings(value, "/links",
                    {{"privacyPolicy", &c.links.privacyPolicy},
                     {"termsAndConditions", &c.links.termsAndConditions},
                     {"developerPage", &c.links.developerPage},
                     {"storePage", &c.links.storePage}},
                    StringKind::Link, p);
      } else if (key == "adUnits") {
        readStrings(value, "/adUnits",
                    {{"banner", &c.adUnits.banner},
                     {"largeBanner", &c.adUnits.largeBanner},
                     {"interstitial", &c.adUnits.interstitial},
                     {"rewarded", &c.adUnits.rewarded},
                     {"rewardedInterstitial", &c.adUnits.rewardedInterstitial},
                     {"appOpen", &c.adUnits.appOpen}},
                    StringKind::AdUnit, p);
      } else if (key == "adFrequency") {
        readSeconds(value, "/adFrequency",
                    {{"interstitialGapSeconds", &c.adFrequency.interstitialGapSeconds},
                     {"afterAppOpenSeconds", &c.adFrequency.afterAppOpenSeconds}},
                    p);
      } else if (key == "requiredRewardedInter") {
        // Only a JSON true or false is taken; 1 or "true" is reported and the default stays.
        if (value.is_boolean())
          c.requiredRewardedInter = value.get<bool>();
        else
          p.add("/" + key, "must be true or false");
      } else {
        p.add("/" + key, "unknown key");
      }
    }
  }
  // A line then reads like "services.json: /adUnits/banner: must be a non-empty string", with the
  // path as the caller gave it.
  for (const std::string& e : entries)
    problems.push_back(file.string() + ": " + e);
  return c;
}

void loadServiceConfig(const std::filesystem::path& file) {
  std::vector<std::string> problems;
  ServiceConfig c = parseServiceConfig(file, problems);
  // The text can contain keys copied from the file, so it is escaped before it goes into the log.
  for (const std::string& problem : problems)
    dl::logWarning("services config: " + dl::escapedForLog(problem) + "; using the built-in value");
  // Done even when the file could not be read, in which case the built-in values replace whatever
  // was current before.
  ServiceConfig::setCurrent(c);
}

std::filesystem::path defaultServiceConfigFile() {
  return dl::assetDir() / "services.json";
}

}  // namespace game
