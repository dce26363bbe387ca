#pragma once
// The one door through which game code asks for advertising. Every operation writes its
// diagnostic line and forwards to the run's single ad manager (AdMobManager), sometimes after an
// availability check. All calls are made on the main thread and return at once. Without an ad
// manager in the run a request is logged as refused and goes no further.
#include <functional>
#include <string>

#include "game/ads/ad_types.h"

namespace game {

class DezovAvuZaziruz {
 public:
  static inline const std::string kLogPrefix = "Darud Uruvaz::";

  // Writes the prefix followed directly by `msg`.
  static void log(const std::string& msg);

  // Starts the ad service with the player's consent; `callBack` runs once it is ready. Until
  // then every other request is refused by the manager.
  static void InitializeAds(bool consent, std::function<void()> callBack);
  static void ShowBannerAd(AdSize size, AdPosition position);
  static void HideBannerAd();
  // The rectangle banner slot, independent of the smart banner.
  static void ShowRectBanner(AdSize size, AdPosition position);
  static void HideLargeBanner();
  // Shows a loaded interstitial; with none loaded, asks for one and shows nothing.
  static void ShowInterstitialAd();
  // While held, no full-screen ad opens of itself: an interstitial asked for is not shown and the
  // app-open ad stays away (a watched replay has its controls on screen). Rewarded videos are
  // asked for by the player and are not held.
  static void HoldFullScreenAds(bool held);
  static bool FullScreenAdsHeld() { return fullScreenHeld_; }
  // Tells the ad network whether a ride runs: it fills no interstitial while one does.
  static void SetRideRunning(bool running);
  // `callback` runs only when the player earned the reward: once, on the main thread, in a
  // later frame. With no video loaded, `noVideoAvailable` (when given) runs at once instead.
  // A ride being recorded or played back sees every rewarded video asked for first: it may
  // wrap the reward and the no-video answer (to note when they come), or take them and return
  // true (a playback gives the reward when the recording says it came; no video is shown).
  static inline std::function<bool(std::function<void()>& reward, std::function<void()>& noVideo)>
      rewardRoute;
  static void ShowRewardedAd(std::function<void()> callback,
                             std::function<void()> noVideoAvailable = {});
  static bool isRewardedInterAdAvailable();
  static void ShowRewardedInterstitial(IRewardedInterstitialHandler* handler);

 private:
  static inline bool fullScreenHeld_ = false;
};

}  // namespace game
