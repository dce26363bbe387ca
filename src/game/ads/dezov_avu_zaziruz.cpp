/*
 * Passes static ad requests on to the shared AdMobManager, which is looked up again for each call,
 * so no pointer to it is kept here. The only state is the full-screen hold and the optional reward
 * route, and both are consulted before the manager.
 */
#include "game/ads/dezov_avu_zaziruz.h"

#include "engine/core/log.h"
#include "game/ads/ad_mob_manager.h"

namespace game {
namespace {

// Logs the refusal itself, so callers need only test for null.
AdMobManager* manager() {
  AdMobManager* m = AdMobManager::sharedManager();
  if (!m) DezovAvuZaziruz::log("no AdMobManager in this run: request refused");
  return m;
}

}  // namespace

void DezovAvuZaziruz::log(const std::string& msg) {
  dl::log(kLogPrefix + msg);
}

void DezovAvuZaziruz::InitializeAds(bool consent, std::function<void()> callBack) {
  log("Initialize Calling");
  // Without a manager `callBack` is dropped and does not run.
  if (AdMobManager* m = manager()) m->initializeAds(consent, std::move(callBack));
  log("Initialize Called");
}

void DezovAvuZaziruz::ShowBannerAd(AdSize size, AdPosition position) {
  log("ShowBanner Called");
  if (AdMobManager* m = manager()) m->ShowBannerAd(size, position);
}

void DezovAvuZaziruz::HideBannerAd() {
  log("HideBanner Called");
  if (AdMobManager* m = manager()) m->HideBannerAd();
}

void DezovAvuZaziruz::ShowRectBanner(AdSize size, AdPosition position) {
  log("ShowLargeBanner Called");
  if (AdMobManager* m = manager()) m->ShowLargeBannerAd(size, position);
}

void DezovAvuZaziruz::HideLargeBanner() {
  log("HideLargeBanner Called");
  if (AdMobManager* m = manager()) m->HideLargeBannerAd();
}

void DezovAvuZaziruz::ShowInterstitialAd() {
  log("InterstitialAd Called");
  // Tested before the manager is looked up, so a held request causes neither an availability check
  // nor a showing.
  if (fullScreenHeld_) return log("InterstitialAd held: full-screen ads are held");
  AdMobManager* m = manager();
  if (m && m->isInterstitialAdAvailable()) m->ShowInterstitialAd();
}

void DezovAvuZaziruz::HoldFullScreenAds(bool held) {
  // Logs only a change; setting the same state again is silent. The hold is a flag and not a
  // count, so one release ends it however often it was set.
  if (held != fullScreenHeld_) log(held ? "full-screen ads held" : "full-screen ads free again");
  fullScreenHeld_ = held;
}

void DezovAvuZaziruz::SetRideRunning(bool running) {
  // Not a request: without a manager (a run without ads) there is nothing to tell.
  if (AdMobManager* m = AdMobManager::sharedManager()) m->setInPlay(running);
}

void DezovAvuZaziruz::ShowRewardedAd(std::function<void()> callback,
                                     std::function<void()> noVideoAvailable) {
  log("RewardedAd Called");
  // The route gets both callbacks by reference: when it returns false, whatever it put in their
  // place is what the code below uses. That is why they are moved only after this call.
  if (rewardRoute && rewardRoute(callback, noVideoAvailable)) return;
  AdMobManager* m = manager();
  if (m && m->isRewardedAdAvailable())
    m->ShowRewardedAd(std::move(callback));
  else if (noVideoAvailable)
    noVideoAvailable();
}

bool DezovAvuZaziruz::isRewardedInterAdAvailable() {
  AdMobManager* m = manager();
  return m && m->isRewardedInterstitialAdAvailable();
}

void DezovAvuZaziruz::ShowRewardedInterstitial(IRewardedInterstitialHandler* handler) {
  log("RewardedInterstitialAd Called");
  if (AdMobManager* m = manager()) m->ShowRewardedInterstitialAd(handler);
}

}  // namespace game
