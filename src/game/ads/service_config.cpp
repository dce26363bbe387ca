/*
 * Reads the service links and ad unit ids from a JSON file and keeps them as the run's current
 * configuration. Parsing is strict and all or nothing: the first problem is thrown as an error,
 * turned into a message with its place in the file, and the default values are returned. Loading
 * logs that message and installs whatever came back.
 */
#include "game/ads/service_config.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/device.h"
#include "engine/core/log.h"

namespace game {
namespace {

using nlohmann::json;

// A static inside a function is built on first use, so the configuration can be read whatever the
// order in which other globals are set up.
ServiceConfig& currentConfig() {
  static ServiceConfig config;
  return config;
}

// Thrown within the parser and caught in parseServiceConfig. The place is a path such as
// /links/storePage.
struct ConfigError {
  std::string where;
  std::string what;
};

// Copies the string members of `object` named in `fields`; anything else is an error.
void readStrings(const json& object, const std::string& where,
                 const std::map<std::string, std::string*>& fields, bool links) {
  if (!object.is_object()) throw ConfigError{where, "must be an object"};
  for (const auto& [key, value] : object.items()) {
    if (!key.empty() && key[0] == '_') continue;  // notes
    auto it = fields.find(key);
    // Unknown keys are refused, so a misspelt name is reported and does not silently leave its
    // default in place.
    if (it == fields.end()) throw ConfigError{where + "/" + key, "unknown key"};
    // The type is tested before get(), which would otherwise throw a json::type_error that
    // parseServiceConfig does not catch.
    if (!value.is_string() || value.get<std::string>().empty())
      throw ConfigError{where + "/" + key, "must be a non-empty string"};
    std::string text = value.get<std::string>();
    if (links && !dl::isOpenableUrl(text))
      throw ConfigError{where + "/" + key, "must be an http or https link"};
    *it->second = text;
  }
}

}  // namespace

// The reference stays valid for the run, but what it shows changes with setCurrent.
const ServiceConfig& ServiceConfig::current() {
  return currentConfig();
}

void ServiceConfig::setCurrent(const ServiceConfig& config) {
  currentConfig() = config;
}

// An empty error means success. Keys absent from the file keep their defaults, while a failure
// returns a fresh default object and not the partly filled one.
ServiceConfig parseServiceConfig(const std::filesystem::path& file, std::string& error) {
  error.clear();
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return {};
  }
  ServiceConfig c;
  try {
    json doc = json::parse(in);
    if (!doc.is_object()) throw ConfigError{"", "must be an object"};
    for (const auto& [key, value] : doc.items()) {
      if (!key.empty() && key[0] == '_') continue;
      if (key == "links") {
        readStrings(value, "/links",
                    {{"privacyPolicy", &c.links.privacyPolicy},
                     {"termsAndConditions", &c.links.termsAndConditions},
                     {"developerPage", &c.links.developerPage},
                     {"storePage", &c.links.storePage}},
                    true);
      } else if (key == "adUnits") {
        readStrings(value, "/adUnits",
                    {{"banner", &c.adUnits.banner},
                     {"largeBanner", &c.adUnits.largeBanner},
                     {"interstitial", &c.adUnits.interstitial},
                     {"rewarded", &c.adUnits.rewarded},
                     {"rewardedInterstitial", &c.adUnits.rewardedInterstitial},
                     {"appOpen", &c.adUnits.appOpen}},
                    false);
      } else if (key == "requiredRewardedInter") {
        if (!value.is_boolean()) throw ConfigError{"/" + key, "must be true or false"};
        c.requiredRewardedInter = value.get<bool>();
      } else {
        throw ConfigError{"/" + key, "unknown key"};
      }
    }
  } catch (const json::parse_error& e) {
    error = file.string() + ": " + e.what();
    return {};
  } catch (const ConfigError& e) {
    // Gives, for example, "services.json: /links/storePage: must be an http or https link"; an
    // error about the document itself has an empty place, written as "/".
    error = file.string() + ": " + (e.where.empty() ? "/" : e.where) + ": " + e.what;
    return {};
  }
  return c;
}

void loadServiceConfig(const std::filesystem::path& file) {
  std::string error;
  ServiceConfig c = parseServiceConfig(file, error);
  if (!error.empty()) dl::log("services config: " + error + "; using the built-in values");
  // Runs after a failure too, so a bad file replaces an earlier configuration with the defaults.
  ServiceConfig::setCurrent(c);
}

std::filesystem::path defaultServiceConfigFile() {
  return std::filesystem::path(DIRTLINE_ASSET_DIR) / "services.json";
}

}  // namespace game
