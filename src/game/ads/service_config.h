#pragma once
// Configuration of the game's outside services: the links it opens (privacy policy, terms,
// developer page, store page), the ad unit identifiers and how often the local ad network may
// show an interstitial. One file, assets/services.json, read at start; a missing or unreadable
// file is reported and the built-in values are used, and each bad entry of a readable file is
// reported on its own line and keeps its built-in value, so the game always starts.
#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct ServiceLinks {
  std::string privacyPolicy = "https://dirtline.example.org/privacy";
  std::string termsAndConditions = "https://dirtline.example.org/terms";
  std::string developerPage = "https://dirtline.example.org/";
  std::string storePage = "https://dirtline.example.org/get";
};

struct AdUnitIds {
  std::string banner = "dirtline-test-banner";
  std::string largeBanner = "dirtline-test-rectangle";
  std::string interstitial = "dirtline-test-interstitial";
  std::string rewarded = "dirtline-test-rewarded";
  std::string rewardedInterstitial = "dirtline-test-rewarded-interstitial";
  std::string appOpen = "dirtline-test-app-open";
};

// Frequency capping, as an ad network applies it on its side: a request that falls inside a cap
// is answered with no fill.
struct AdFrequency {
  double interstitialGapSeconds = 90;  // s from one interstitial to the next
  double afterAppOpenSeconds = 60;     // s without interstitials after the app-open ad closes
};

struct ServiceConfig {
  ServiceLinks links;
  AdUnitIds adUnits;
  AdFrequency adFrequency;
  bool requiredRewardedInter = false;  // preload a rewarded interstitial at initialisation

  // The configuration in use (the built-in values until one is loaded).
  static const ServiceConfig& current();
  static void setCurrent(const ServiceConfig& config);
};

// Reads `file`. Each problem is one line of `problems` saying which file, where and what. A file
// that cannot be read or parsed gives the built-in values; a bad entry keeps its built-in value
// and every valid entry is used.
ServiceConfig parseServiceConfig(const std::filesystem::path& file,
                                 std::vector<std::string>& problems);
// Reads the file, makes it current and logs each problem.
void loadServiceConfig(const std::filesystem::path& file);
std::filesystem::path defaultServiceConfigFile();

}  // namespace game
