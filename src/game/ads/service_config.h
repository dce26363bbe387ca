#pragma once
// Configuration of the game's outside services: the links it opens (privacy policy, terms,
// developer page, store page) and the ad unit identifiers. One file, assets/services.json,
// read at start; a missing or bad file is reported in one clear line and the built-in values
// are used, so the game always starts.
#include <filesystem>
#include <string>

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

struct ServiceConfig {
  ServiceLinks links;
  AdUnitIds adUnits;
  bool requiredRewardedInter = false;  // preload a rewarded interstitial at initialisation

  // The configuration in use (the built-in values until one is loaded).
  static const ServiceConfig& current();
  static void setCurrent(const ServiceConfig& config);
};

// Reads `file`. On any problem: `error` says which file, where and what, and the result holds
// the built-in values (a half-read file is never used).
ServiceConfig parseServiceConfig(const std::filesystem::path& file, std::string& error);
// Reads the file, makes it current and logs the error, if any.
void loadServiceConfig(const std::filesystem::path& file);
std::filesystem::path defaultServiceConfigFile();

}  // namespace game
