// The ad manager's two banner slots: the smart banner and the rectangle banner, independent.
#include "engine/core/log.h"
#include "game/ads/ad_mob_manager.h"

namespace game {

void AdMobManager::ShowBannerAd(AdSize size, AdPosition position) {
  if (!isInitialized) return log("BannerShow! AdMob is Not Initialized yet.");
  // Must be set before the load: if it still said Hiding from an earlier hide, onBannerEvent()
  // would discard the new banner as soon as it loaded.
  bannerStatus = BannerStatus::Showing;
  LoadBannerAd(size, position);
}

void AdMobManager::LoadBannerAd(AdSize size, AdPosition position) {
  if (!isInitialized) return log("BannerLoad! AdMob is Not Initialized yet.");
  // Retires the old banner and its serial before the slot is filled again, so the slot holds one
  // banner at most. On the first call there is nothing to destroy.
  release(AdSlot::Banner, bannerView);
  bannerView = service().createBanner(bannerID, size, position);
  // Attached before load(), so that no result of the load can come before there is a listener.
  attach(AdSlot::Banner, bannerView);
  bannerView->load(request());
  dl::log("<color=red>===================Banner Request==================</color>");
}

void AdMobManager::HideBannerAd() {
  if (!isInitialized) return;
  // Destroys the banner instead of keeping it out of sight, so showing it again means a new
  // request.
  release(AdSlot::Banner, bannerView);
  bannerStatus = BannerStatus::Hiding;
}

void AdMobManager::ShowLargeBannerAd(AdSize size, AdPosition position) {
  if (!isInitialized) return log("LargeBannerShow! AdMob is Not Initialized yet.");
  largeBannerStatus = BannerStatus::Showing;
  LoadLargeBannerAd(size, position);
}

void AdMobManager::LoadLargeBannerAd(AdSize size, AdPosition position) {
  if (!isInitialized) return log("LargeBannerLoad! AdMob is Not Initialized yet.");
  // Touches only this slot's view and serial, so the smart banner stays as it is.
  release(AdSlot::LargeBanner, largeBannerView);
  largeBannerView = service().createBanner(BigBannerID, size, position);
  attach(AdSlot::LargeBanner, largeBannerView);
  largeBannerView->load(request());
  dl::log(
      "<color=red>===================Large Rectangele Banner Request==================</color>");
}

void AdMobManager::HideLargeBannerAd() {
  if (!isInitialized) return;
  release(AdSlot::LargeBanner, largeBannerView);
  largeBannerStatus = BannerStatus::Hiding;
}

// handle() has already matched the serial, so the event belongs to the banner now in the slot.
void AdMobManager::onBannerEvent(bool large, const dl::AdEvent& e) {
  const std::string kind = large ? "LargeBanner" : "Banner";
  switch (e.type) {
    case dl::AdEventType::Loaded:
      log("Handle" + kind + "AdLoaded event received");
      // Hidden while it loaded: it must not appear.
      if ((large ? largeBannerStatus : bannerStatus) == BannerStatus::Hiding) {
        // Releasing also zeroes the serial, so later events of this banner in the same batch are
        // dropped.
        if (large)
          release(AdSlot::LargeBanner, largeBannerView);
        else
          release(AdSlot::Banner, bannerView);
        log("Handle" + kind + "AdHide Call Received");
      }
      break;
    case dl::AdEventType::FailedToLoad:
      // A failure is only logged: no retry is planned, and the view stays in its slot until the
      // next load or hide.
      log("HandleFailedToReceive" + kind + "Ad event received with message: " + e.message);
      break;
    case dl::AdEventType::Opened:
      log("Handle" + kind + "AdOpened event received");
      break;
    case dl::AdEventType::Closed:
      log("Handle" + kind + "AdClosed event received");
      break;
    default:
      break;
  }
}

}  // namespace game
