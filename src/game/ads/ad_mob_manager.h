#pragma once
// The game's one owner of the ad service's ads: a smart banner, a rectangle banner, an
// interstitial, a rewarded video and a rewarded interstitial. It starts the service with the
// player's consent, keeps one full-screen ad of each kind loaded or loading, creates banners on
// request and hands rewards back to the game. Lives for the whole run (later copies remove
// themselves); game code reaches it only through DezovAvuZaziruz.
//
// Threading: the service reports events on its own thread; they are only recorded there (the
// inbox). The frame step, on the main thread, handles them in order: logs, state, new loads and
// the game's reward callbacks, each earned reward exactly once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/ad_service.h"
#include "game/ads/ad_event_inbox.h"
#include "game/ads/ad_types.h"

namespace game {

class AdMobManager : public dl::Component {
 public:
  using Callback = std::function<void()>;

  static inline const std::string TAG = "Darud Uruvaz:: AdMobManager:: ";
  static inline dl::Ref<AdMobManager> adManager;

  Callback RewardHandle;  // reward callback of the rewarded video being shown
  IRewardedInterstitialHandler* _rewardedInterHandler = nullptr;
  // Scene data: ad unit identifiers (configuration).
  std::string interID, bannerID, BigBannerID, rewardedID;
  bool RequiredRewardedInter = false;
  dl::AdFrequencyCap frequencyCap;  // handed to the network when it starts (configuration)
  std::string rewardedInterstitialID;
  std::shared_ptr<dl::Ad> interstitial, bannerView, largeBannerView, rewardedAd;
  std::shared_ptr<dl::Ad> rewardedInterstitialAd;  // a loaded one, or none
  BannerStatus bannerStatus = BannerStatus::Showing;
  BannerStatus largeBannerStatus = BannerStatus::Showing;
  bool consent = false;
  bool isInitialized = false;
  bool isRewarded = false;             // a rewarded-video reward waits for delivery
  bool isRewardedInterClosed = false;  // a rewarded interstitial was dismissed
  bool isRewardedInterReward = false;  // ... and granted its reward

  // The single manager: the registered one, else one found among the scene's objects.
  static AdMobManager* sharedManager();

  void initializeAds(bool consent, Callback callBack);
  void ShowBannerAd(AdSize size, AdPosition position);
  void HideBannerAd();
  void ShowLargeBannerAd(AdSize size, AdPosition position);
  void HideLargeBannerAd();
  void ShowInterstitialAd();
  void setInPlay(bool inPlay);  // a ride runs: the network fills no interstitial
  bool isInterstitialAdAvailable();
  void ShowRewardedAd(Callback callBack);
  bool isRewardedAdAvailable();
  bool isRewardedInterstitialAdAvailable();
  void ShowRewardedInterstitialAd(IRewardedInterstitialHandler* handler);

  void LoadBannerAd(AdSize size, AdPosition position);
  void LoadLargeBannerAd(AdSize size, AdPosition position);
  void RequestInterstitialAd();
  void LoadRewardedAd();
  void LoadRewardedInterstitial();

  void log(const std::string& msg) const;

  // Events recorded by the service's thread and not yet handled (for tests and benchmarks).
  AdEventInbox& inbox() { return *inbox_; }
  // The serial the current ad of `slot` reports its events with (0: none).
  uint64_t serialOf(AdSlot slot) const { return serials_[static_cast<int>(slot)]; }
  // The frame step's work, callable directly by benchmarks.
  void step();

  // Rewarded videos that closed early or failed are replaced after a growing wait.
  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kMaxRetrySeconds = 32.0;

 protected:
  void awake() override;
  void frameStep() override { step(); }
  void onDestroy() override;

 private:
  dl::AdService& service();
  dl::AdRequest request() const;  // with "npa": "0" with consent, "1" without
  void attach(AdSlot slot, const std::shared_ptr<dl::Ad>& ad);
  void release(AdSlot slot, std::shared_ptr<dl::Ad>& ad);
  void handle(const PendingAdEvent& e);
  void onInitialized();
  void onBannerEvent(bool large, const dl::AdEvent& e);
  void onInterstitialEvent(const dl::AdEvent& e);
  void onRewardedEvent(const dl::AdEvent& e);
  void onRewardedInterstitialEvent(const dl::AdEvent& e);
  void retryRewardedLater();
  void deliverRewards();

  std::shared_ptr<AdEventInbox> inbox_ = std::make_shared<AdEventInbox>();
  std::vector<PendingAdEvent> drained_;
  uint64_t serials_[kAdSlots] = {};
  uint64_t nextSerial_ = 0;
  Callback initCallback_;
  std::shared_ptr<dl::Ad> rewardedInterLoading_;
  bool interstitialLoading_ = false;
  bool rewardedLoading_ = false;
  bool rewardedInterLoadInFlight_ = false;
  bool rewardedShowing_ = false;  // a rewarded video is on screen
  bool reloadRewardedAfterClose_ = false;
  bool rewardDeliveredThisShow_ = false;
  double rewardedRetryAt_ = -1;  // s of real time; below 0: none planned
  double rewardedRetryDelay_ = kFirstRetrySeconds;
};

}  // namespace game
