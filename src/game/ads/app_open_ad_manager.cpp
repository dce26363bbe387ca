/*
 * Runs the app-open ad as a small state machine advanced once a frame. A requested ad waits in
 * `loading`, moves to `ad` when its Loaded event is handled, and is released after it closes or
 * fails to show. The listener only pushes into a shared inbox, so these members change on the
 * thread that runs the component. The stored consent answer decides when loading begins and how
 * the request is marked.
 */
#include "game/ads/app_open_ad_manager.h"

#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/services/ad_network_host.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/state/stored_keys.h"

namespace game {

void AppOpenAdManager::Debugger(const std::string& msg) const {
  dl::log("DarudUruvaz:: " + msg);
}

void AppOpenAdManager::start() {
  if (instance && instance.get() != this) {
    destroy(engine(), gameObject());
    return;
  }
  instance = this;
  dontDestroyOnLoad(engine(), gameObject());
  dl::Prefs& prefs = this->prefs();
  // On the first run the consent question is on screen: the ad waits for the answer.
  if (prefs.getInt(keys::kConsentAccepted.str(), keys::kConsentAccepted.fallback) == 0)
    waitingForConsent = true;
  else
    LoadAd();
}

void AppOpenAdManager::onDestroy() {
  // The listener is cleared before destroy() so the ad being torn down has nothing left to report
  // to.
  for (auto* a : {&ad, &loading})
    if (*a) {
      (*a)->setListener({});
      (*a)->destroy();
    }
}

void AppOpenAdManager::LoadAd() {
  dl::Prefs& prefs = this->prefs();
  // Only a stored 1 counts as a yes; a stored 0, for example, sends npa = "1", which asks for
  // non-personalised ads.
  bool personalised = prefs.getInt(keys::kConsentValue.str(), keys::kConsentValue.fallback) == 1;
  dl::AdRequest request = dl::AdRequestBuilder().addExtra("npa", personalised ? "0" : "1").build();
  loading = system<dl::AdNetworkHost>().service().createFullScreen(
      dl::AdFormat::AppOpen, AppOpenID, dl::ScreenOrientation::LandscapeLeft);
  // The listener holds its own share of the inbox instead of `this`, so an event that comes after
  // the component is gone still has somewhere to land.
  std::shared_ptr<AdEventInbox> inbox = inbox_;
  // The service's thread only records the event; frameStep handles it.
  loading->setListener([inbox](const dl::AdEvent& e) { inbox->push({AdSlot::AppOpen, 1, e}); });
  loading->load(request);
}

void AppOpenAdManager::ShowAdIfAvailable() {
  if (DezovAvuZaziruz::FullScreenAdsHeld()) {
    Debugger("Not shown: full-screen ads are held");
    return;
  }
  if (!ad || isShowingAd) {
    Debugger(std::string("IsAdAvailable: ") + (ad ? "True" : "False"));
    return;
  }
  Debugger("Functions Registered");
  // Set before show(), because handle() ignores the display events below its guard while this is
  // false.
  handlersRegistered = true;
  Debugger("Show Ad Successfully Called");
  ad->show();
}

void AppOpenAdManager::frameStep() {
  if (waitingForConsent) {
    dl::Prefs& prefs = this->prefs();
    // ConsentScript stores the choice before this mark, so once the mark is seen LoadAd reads the
    // answer the player gave.
    if (prefs.getInt(keys::kConsentAccepted.str(), keys::kConsentAccepted.fallback) != 0) {
      waitingForConsent = false;
      LoadAd();
    }
  }
  if (inbox_->drain(drained_))
    for (const PendingAdEvent& e : drained_)
      handle(e.event);
}

void AppOpenAdManager::handle(const dl::AdEvent& e) {
  // Takes the member by reference so that it ends up null; a pointer that is already null is left
  // alone.
  auto drop = [](std::shared_ptr<dl::Ad>& a) {
    if (!a) return;
    a->setListener({});
    a->destroy();
    a.reset();
  };
  switch (e.type) {
    case dl::AdEventType::Loaded:
      if (!loading) return;
      Debugger("AdLoaded Successfully");
      ad = std::exchange(loading, nullptr);
      // It is for the start of the game: one that comes while full-screen ads are held (a
      // replay is watched, long after the start) is kept and not shown.
      if (firstRunOnly) {
        // Cleared before the attempt, so a refused showing also uses up the automatic one; the ad
        // then waits for an explicit ShowAdIfAvailable.
        firstRunOnly = false;
        ShowAdIfAvailable();
      }
      return;
    case dl::AdEventType::FailedToLoad:
      Debugger("Failed to load the ad. (reason: " + e.message + ")");
      drop(loading);  // no retry: one app-open ad per run at most
      return;
    default:
      break;
  }
  if (!handlersRegistered) return;
  switch (e.type) {
    case dl::AdEventType::Opened:
      Debugger("Displayed app open ad");
      isShowingAd = true;
      break;
    case dl::AdEventType::Impression:
      Debugger("Recorded ad impression");
      break;
    case dl::AdEventType::Paid:
      Debugger("Received paid event. (currency: " + e.currency +
               ", value: " + std::to_string(e.valueMicros));
      break;
    case dl::AdEventType::FailedToShow:
      Debugger("Failed to present the ad (reason: " + e.message + ")");
      drop(ad);
      break;
    case dl::AdEventType::Closed:
      Debugger("Closed app open ad");
      // A shown ad is spent: with `ad` null, a later ShowAdIfAvailable stops at its check.
      drop(ad);
      isShowingAd = false;
      DezovAvuZaziruz::ShowBannerAd(AdSize::SmartBanner, AdPosition::Top);
      break;
    default:
      break;
  }
}

}  // namespace game
