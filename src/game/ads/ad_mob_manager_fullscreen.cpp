// The ad manager's full-screen ads: the interstitial, the rewarded video (with its replacement
// after an early close or a failure) and the rewarded interstitial.
#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/ads/ad_mob_manager.h"

namespace game {

// --- interstitial

void AdMobManager::RequestInterstitialAd() {
  // Replaces whatever interstitial is held, loaded or not. The listener is attached before load()
  // so that no result is missed, and exceptions from the service end in the log instead of
  // reaching the caller.
  if (!isInitialized) return log("InterstitialLoad! AdMob is Not Initialized yet.");
  try {
    release(AdSlot::Interstitial, interstitial);
    interstitial = service().createFullScreen(dl::AdFormat::Interstitial, interID);
    attach(AdSlot::Interstitial, interstitial);
    interstitialLoading_ = true;
    interstitial->load(request());
  } catch (const std::exception& e) {
    log(std::string("InterstitialAd Load Failed with errorr: ") + e.what());
  }
}

// More than a query: when nothing is loaded or loading, it starts a load. That is also how a
// failed load gets its next try, since interstitials have no retry timer.
bool AdMobManager::isInterstitialAdAvailable() {
  if (!isInitialized) {
    log("isInterstitialAvailable! AdMob is Not Initialized yet.");
    return false;
  }
  if (interstitial && interstitial->isLoaded()) return true;
  // A load still under way is left to finish: restarting it would never let a slow network
  // deliver.
  if (!interstitialLoading_) RequestInterstitialAd();
  return false;
}

void AdMobManager::ShowInterstitialAd() {
  if (!isInitialized) return log("InterstitialShow! AdMob is Not Initialized yet.");
  try {
    // When none is ready, nothing is shown later on behalf of this call; the check has at most
    // started a load for a future one.
    if (isInterstitialAdAvailable()) interstitial->show();
  } catch (const std::exception& e) {
    log(std::string("InterstitialShow Failed! ") + e.what());
  }
}

void AdMobManager::onInterstitialEvent(const dl::AdEvent& e) {
  switch (e.type) {
    case dl::AdEventType::Loaded:
      interstitialLoading_ = false;
      log("HandleInterstitialAdLoaded event received");
      break;
    case dl::AdEventType::FailedToLoad:
      // Clearing the flag lets the next availability check request a new ad; left set, the check
      // would keep waiting for a load that has ended.
      interstitialLoading_ = false;
      log("HandleFailedToReceiveInterstitialAd event received with message: " + e.message);
      break;
    case dl::AdEventType::Opened:
      log("HandleInterstitialAdOpened event received");
      break;
    case dl::AdEventType::Closed:
      log("HandleInterstitialAdClosed event received");
      // A shown interstitial is spent, so its successor starts loading as soon as it closes.
      RequestInterstitialAd();
      break;
    default:
      break;
  }
}

// --- rewarded video

void AdMobManager::LoadRewardedAd() {
  if (!isInitialized) return log("RewardedLoad! AdMob is Not Initialized yet.");
  if (rewardedShowing_) {
    // Replacing the video on screen would pull it away from the player: after it closes.
    reloadRewardedAfterClose_ = true;
    return;
  }
  // This load takes the place of any planned retry. Clearing the deadline also lets
  // retryRewardedLater() plan again if this load fails.
  rewardedRetryAt_ = -1;
  release(AdSlot::Rewarded, rewardedAd);
  rewardedAd = service().createFullScreen(dl::AdFormat::Rewarded, rewardedID);
  attach(AdSlot::Rewarded, rewardedAd);
  rewardedLoading_ = true;
  log("Loading RewardedAd");
  rewardedAd->load(request());
}

// Unlike the checks for the two interstitial kinds, this one starts no load; loads come from
// initialisation, ShowRewardedAd(), reward delivery, the retry timer and the Closed event.
bool AdMobManager::isRewardedAdAvailable() {
  if (!isInitialized) {
    log("RewaredAvailable! AdMob is Not Initialized yet.");
    return false;
  }
  return rewardedAd && rewardedAd->isLoaded();
}

// Without a loaded video the callback is dropped, not kept for later: the call then only starts a
// load, unless one is already under way.
void AdMobManager::ShowRewardedAd(Callback callBack) {
  isRewarded = false;
  if (!isInitialized) return log("RewardedShow! AdMob is Not Initialized yet.");
  try {
    if (isRewardedAdAvailable()) {
      RewardHandle = std::move(callBack);
      // Opens a new show: the reward of the previous video no longer counts, so this one can earn
      // its own.
      rewardDeliveredThisShow_ = false;
      rewardedShowing_ = true;
      rewardedAd->show();
    } else if (!rewardedLoading_) {
      LoadRewardedAd();
    }
  } catch (const std::exception& e) {
    // Must be undone when show() throws, or LoadRewardedAd() would go on deferring to a close that
    // may not come.
    rewardedShowing_ = false;
    log(std::string("RewardedVideoShow! ") + e.what());
  }
}

// Plans one reload, which step() carries out. The wait doubles with each plan up to the maximum,
// giving 1, 2, 4, 8, 16, 32, 32 seconds, and a successful load sets it back to 1.
void AdMobManager::retryRewardedLater() {
  // A reload already planned keeps its time, and the wait is not doubled a second time for it.
  if (rewardedRetryAt_ >= 0) return;
  rewardedRetryAt_ = time().realtimeSinceStartup() + rewardedRetryDelay_;
  log("RewardedAd reload in " + std::to_string(static_cast<int>(rewardedRetryDelay_)) + " s");
  rewardedRetryDelay_ = std::min(rewardedRetryDelay_ * 2, kMaxRetrySeconds);
}

void AdMobManager::onRewardedEvent(const dl::AdEvent& e) {
  switch (e.type) {
    case dl::AdEventType::Loaded:
      rewardedLoading_ = false;
      rewardedRetryDelay_ = kFirstRetrySeconds;
      log("HandleRewardedAdLoaded event received");
      break;
    case dl::AdEventType::FailedToLoad:
      rewardedLoading_ = false;
      log("HandleRewardedAdFailedToLoad event received with message: " + e.message);
      retryRewardedLater();
      break;
    case dl::AdEventType::Opened:
      log("HandleRewardedAdOpening event received");
      break;
    case dl::AdEventType::FailedToShow:
      rewardedShowing_ = false;
      log("HandleRewardedAdFailedToShow event received with message: " + e.message);
      retryRewardedLater();
      break;
    case dl::AdEventType::RewardEarned:
      log("HandleRewardedAdRewarded event received");
      // One reward per shown video, however often the service reports it.
      if (!rewardDeliveredThisShow_) isRewarded = true;
      break;
    case dl::AdEventType::Closed:
      log("HandleRewardedAdClosed event received");
      // Comes before the reload below, which would otherwise see a video on screen and defer
      // itself again.
      rewardedShowing_ = false;
      // Three cases. If the reward was delivered while the video was open, the deferred reload
      // runs now. If reward and close came in one batch, isRewarded is still set and neither
      // branch runs, because deliverRewards() loads the next video later in the same step. With no
      // reward at all, a delayed reload is planned.
      if (std::exchange(reloadRewardedAfterClose_, false))
        LoadRewardedAd();
      else if (!rewardDeliveredThisShow_ && !isRewarded)
        retryRewardedLater();  // closed before the end: a fresh video for the next offer
      break;
    default:
      break;
  }
}

// --- rewarded interstitial

void AdMobManager::LoadRewardedInterstitial() {
  if (!isInitialized)
    return log("LoadRewardedInterstitialAvailable! AdMob is Not Initialized yet.");
  // The ad being loaded is kept apart from the loaded one: rewardedInterLoading_ is filled here,
  // and the Loaded event moves it to rewardedInterstitialAd.
  release(AdSlot::RewardedInterstitial, rewardedInterLoading_);
  rewardedInterLoading_ =
      service().createFullScreen(dl::AdFormat::RewardedInterstitial, rewardedInterstitialID);
  attach(AdSlot::RewardedInterstitial, rewardedInterLoading_);
  rewardedInterLoadInFlight_ = true;
  rewardedInterLoading_->load(dl::AdRequest{});  // no extras for this kind
}

bool AdMobManager::isRewardedInterstitialAdAvailable() {
  if (!isInitialized) {
    log("isRewardedInterstitialAvailable! AdMob is Not Initialized yet.");
    return false;
  }
  // A non-null pointer is proof enough, since only the Loaded event fills it. Otherwise the check
  // starts a load unless one is in flight.
  if (rewardedInterstitialAd) return true;
  if (!rewardedInterLoadInFlight_) LoadRewardedInterstitial();
  return false;
}

// The handler is held as a plain pointer and called from a later step, so it must outlive the ad.
// With no ad loaded it is neither stored nor called.
void AdMobManager::ShowRewardedInterstitialAd(IRewardedInterstitialHandler* handler) {
  if (!isInitialized)
    return log("ShowRewardedInterstitialAvailable! AdMob is Not Initialized yet.");
  if (!rewardedInterstitialAd) return;
  log("Showing RewardedInterstitialAd");
  // Both flags are cleared so that an outcome left from an earlier show is not reported to the new
  // handler.
  isRewardedInterClosed = false;
  isRewardedInterReward = false;
  _rewardedInterHandler = handler;
  rewardedInterstitialAd->show();
}

void AdMobManager::onRewardedInterstitialEvent(const dl::AdEvent& e) {
  switch (e.type) {
    case dl::AdEventType::Loaded:
      rewardedInterLoadInFlight_ = false;
      log("RewardedInterstitial loaded");
      // The ad keeps its serial when it changes pointers, so the events of its showing still pass
      // the check in handle().
      rewardedInterstitialAd = std::exchange(rewardedInterLoading_, nullptr);
      break;
    case dl::AdEventType::FailedToLoad:
      rewardedInterLoadInFlight_ = false;
      log("RewardedInterstitial load Failed: " + e.message);
      // No retry is timed here; the next availability check finds nothing in flight and loads
      // again.
      release(AdSlot::RewardedInterstitial, rewardedInterLoading_);
      break;
    case dl::AdEventType::FailedToShow:
      log("Rewarded interstitial ad has failed to present.");
      release(AdSlot::RewardedInterstitial, rewardedInterstitialAd);
      break;
    case dl::AdEventType::Opened:
      log("Rewarded interstitial ad has presented.");
      break;
    case dl::AdEventType::Paid:
      log("Rewarded interstitial ad has received a paid event.");
      break;
    case dl::AdEventType::RewardEarned:
      // Only recorded: the handler is called after the ad closes, and this flag then decides
      // between granted and dismissed.
      isRewardedInterReward = true;
      break;
    case dl::AdEventType::Closed:
      log("Rewarded interstitial ad has dismissed presentation.");
      release(AdSlot::RewardedInterstitial, rewardedInterstitialAd);
      LoadRewardedInterstitial();
      // Picked up by deliverRewards() at the end of the same step, after the closed ad has been
      // released.
      isRewardedInterClosed = true;
      break;
    default:
      break;
  }
}

}  // namespace game
