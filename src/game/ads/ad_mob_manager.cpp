// The ad manager's life: its single instance, the service's initialisation, the ads' listeners
// and the frame step that handles what the service reported.
#include "game/ads/ad_mob_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/ad_network_host.h"

namespace game {

// Returns null when no engine is current or the search finds no manager, so callers must check. A
// manager found here is registered just as awake() would do it, so it can be used before its own
// awake() has run.
AdMobManager* AdMobManager::sharedManager() {
  if (AdMobManager* m = adManager.get()) return m;
  dl::Engine* engine = dl::Engine::current();
  if (!engine) return nullptr;
  AdMobManager* found = engine->findObjectOfType<AdMobManager>();
  if (found) {
    adManager = found;
    engine->dontDestroyOnLoad(found->gameObject());
    engine->device().setSleepTimeout(-1);
  }
  return found;
}

void AdMobManager::awake() {
  if (!adManager) {
    adManager = this;
    engine().dontDestroyOnLoad(gameObject());
    engine().device().setSleepTimeout(-1);  // never sleep while ads may be on screen
  } else if (adManager.get() != this) {
    engine().destroy(gameObject());
  }
}

void AdMobManager::onDestroy() {
  for (auto* ad : {&interstitial, &bannerView, &largeBannerView, &rewardedAd,
                   &rewardedInterstitialAd, &rewardedInterLoading_})
    if (*ad) {
      (*ad)->setListener({});
      (*ad)->destroy();
    }
}

void AdMobManager::log(const std::string& msg) const {
  dl::log(TAG + msg);
}

dl::AdService& AdMobManager::service() {
  return engine().system<dl::AdNetworkHost>().service();
}

dl::AdRequest AdMobManager::request() const {
  return dl::AdRequestBuilder().addExtra("npa", consent ? "0" : "1").build();
}

// Has to run before load(), so that the ad's first event finds a listener. The new serial makes
// events of the slot's earlier ads stale: if the old ad had 5 and this one gets 6, a queued event
// carrying 5 fails the check in handle().
void AdMobManager::attach(AdSlot slot, const std::shared_ptr<dl::Ad>& ad) {
  uint64_t serial = ++nextSerial_;
  serials_[static_cast<int>(slot)] = serial;
  // The listener holds its own share of the inbox and no pointer to the manager, so an event that
  // arrives while the manager is going away still has a valid place to land.
  std::shared_ptr<AdEventInbox> inbox = inbox_;
  // Runs on the service's thread: records the event and nothing else.
  ad->setListener([inbox, slot, serial](const dl::AdEvent& e) { inbox->push({slot, serial, e}); });
}

void AdMobManager::release(AdSlot slot, std::shared_ptr<dl::Ad>& ad) {
  serials_[static_cast<int>(slot)] = 0;  // events it reported but we have not handled: dropped
  if (!ad) return;
  ad->setListener({});
  ad->destroy();
  ad.reset();
}

void AdMobManager::initializeAds(bool consentGiven, Callback callBack) {
  log("InitializationCalling");
  consent = consentGiven;
  initCallback_ = std::move(callBack);
  // Initialisation takes a serial like an ad does: after a second call, a reply still waiting from
  // the first is dropped instead of running the new callback.
  uint64_t serial = ++nextSerial_;
  serials_[static_cast<int>(AdSlot::Initialization)] = serial;
  std::shared_ptr<AdEventInbox> inbox = inbox_;
  service().setFrequencyCap(frequencyCap);
  service().initialize([inbox, serial] { inbox->push({AdSlot::Initialization, serial, {}}); });
}

void AdMobManager::setInPlay(bool inPlay) {
  service().setInPlay(inPlay);
}

void AdMobManager::onInitialized() {
  log("Initialization Successful");
  // Must be set before the loads below, because each of them returns at once while it is false.
  isInitialized = true;
  RequestInterstitialAd();
  LoadRewardedAd();
  if (RequiredRewardedInter) LoadRewardedInterstitial();
  // Emptied before it runs, so the callback fires once and may itself store a new one through
  // initializeAds().
  if (Callback cb = std::exchange(initCallback_, nullptr)) cb();
}

void AdMobManager::step() {
  if (inbox_->drain(drained_))
    for (const PendingAdEvent& e : drained_)
      handle(e);
  // Runs after the whole batch is handled, so a reward and a close reported in the same frame are
  // both known before the game is called.
  deliverRewards();
  if (rewardedRetryAt_ >= 0 && engine().time().realtimeSinceStartup() >= rewardedRetryAt_) {
    // Cleared first because LoadRewardedAd() returns early while a video is showing; a deadline
    // left in place would then come due again on each step.
    rewardedRetryAt_ = -1;
    LoadRewardedAd();
  }
}

void AdMobManager::handle(const PendingAdEvent& e) {
  if (e.serial == 0 || e.serial != serials_[static_cast<int>(e.slot)]) return;  // a replaced ad
  switch (e.slot) {
    case AdSlot::Initialization:
      onInitialized();
      break;
    case AdSlot::Banner:
      onBannerEvent(false, e.event);
      break;
    case AdSlot::LargeBanner:
      onBannerEvent(true, e.event);
      break;
    case AdSlot::Interstitial:
      onInterstitialEvent(e.event);
      break;
    case AdSlot::Rewarded:
      onRewardedEvent(e.event);
      break;
    case AdSlot::RewardedInterstitial:
      onRewardedInterstitialEvent(e.event);
      break;
    case AdSlot::AppOpen:
      break;  // the app-open ad has its own manager
  }
}

void AdMobManager::deliverRewards() {
  if (isRewarded) {
    log("Giving Reward");
    isRewarded = false;
    rewardDeliveredThisShow_ = true;
    if (RewardHandle) RewardHandle();
    // If the video is still on screen this only notes that a reload is due, and the Closed event
    // performs it.
    LoadRewardedAd();
  }
  if (isRewardedInterClosed) {
    log("Giving Reward For Rewarded Interstitial");
    isRewardedInterClosed = false;
    // The handler is taken out before it is called, so it hears one outcome per show: granted or
    // dismissed.
    if (IRewardedInterstitialHandler* h = std::exchange(_rewardedInterHandler, nullptr)) {
      if (isRewardedInterReward) {
        isRewardedInterReward = false;
        h->onRewardGranted();
      } else {
        h->onRewardAdDismissedBeforeGrant();
      }
    }
    LoadRewardedInterstitial();
  }
}

}  // namespace game
