#pragma once
// Values of the advertising service: ad formats, banner sizes and screen positions, load
// requests with key-value extras, and the events an ad reports.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace dl {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

enum class BannerSize {
  SmartBanner,      // the full width of the screen
  MediumRectangle,  // 300 x 250
};

enum class AdScreenPosition { Top, TopRight, BottomRight, Bottom };

enum class ScreenOrientation { LandscapeLeft, Portrait };

const char* adFormatName(AdFormat format);

// A load request. Extras travel with it unchanged ("npa" = "1" asks for non-personalised ads).
struct AdRequest {
  std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& addExtra(const std::string& key, const std::string& value) {
    request_.extras[key] = value;
    return *this;
  }
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

enum class AdEventType {
  Loaded,
  FailedToLoad,  // message: the error
  Opened,
  FailedToShow,  // message: the error
  Closed,
  Paid,          // value in micros of `currency`
  RewardEarned,  // the viewer watched to the end
  Impression,
  Clicked,
};

const char* adEventName(AdEventType type);

struct AdEvent {
  AdEventType type = AdEventType::Loaded;
  std::string message;      // error text of the failures
  int64_t valueMicros = 0;  // Paid
  std::string currency;     // Paid
};

// Receives an ad's events. The service may call it on its own thread: a listener must only
// record what it is told and do the work elsewhere.
using AdListener = std::function<void(const AdEvent&)>;

// How often a network lets interstitials fill (0: no cap of that kind).
struct AdFrequencyCap {
  double interstitialGapSeconds = 0;  // s from one interstitial's opening to the next
  double afterAppOpenSeconds = 0;     // s without interstitials after the app-open ad closes
};

}  // namespace dl
