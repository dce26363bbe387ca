#include "game/ads/dezov_avu_zaziruz.h"

#include "engine/core/log.h"

namespace game {

void DezovAvuZaziruz::log(const std::string& msg) {
  dl::log(kLogPrefix + msg);
}

// No ad manager is wired yet: each request is logged and goes no further, which is what a
// refused request looks like to the ride (it changes nothing there).
void DezovAvuZaziruz::ShowBannerAd(AdSize, AdPosition) {
  log("ShowBanner Called");
}

void DezovAvuZaziruz::HideBannerAd() {
  log("HideBanner Called");
}

void DezovAvuZaziruz::ShowRectBanner(AdSize, AdPosition) {
  log("ShowLargeBanner Called");
}

void DezovAvuZaziruz::HideLargeBanner() {
  log("HideLargeBanner Called");
}

void DezovAvuZaziruz::ShowInterstitialAd() {
  log("InterstitialAd Called");
}

void DezovAvuZaziruz::ShowRewardedAd(std::function<void()> /*callback*/,
                                     std::function<void()> noVideoAvailable) {
  log("RewardedAd Called");
  if (noVideoAvailable) noVideoAvailable();
}

}  // namespace game
