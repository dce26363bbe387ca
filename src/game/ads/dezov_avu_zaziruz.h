#pragma once
// The one door through which game code asks for advertising. Every call writes its diagnostic
// line; the ad manager it forwards to joins later, so for now the requests end here and nothing
// is shown. Callers keep calling these names when the manager arrives.
#include <functional>
#include <string>

#include "game/ads/ad_types.h"

namespace game {

class DezovAvuZaziruz {
 public:
  static inline const std::string kLogPrefix = "Darud Uruvaz::";

  // Writes the prefix followed directly by `msg`.
  static void log(const std::string& msg);

  static void ShowBannerAd(AdSize size, AdPosition position);
  static void HideBannerAd();
  // The rectangle banner slot, independent of the smart banner.
  static void ShowRectBanner(AdSize size, AdPosition position);
  static void HideLargeBanner();
  static void ShowInterstitialAd();
  // `callback` runs only when the player earned the reward (later, on the main thread). With no
  // video to show, `noVideoAvailable` (when given) runs at once instead; until an ad manager
  // is wired in, no video is ever available.
  static void ShowRewardedAd(std::function<void()> callback,
                             std::function<void()> noVideoAvailable = {});
};

}  // namespace game
