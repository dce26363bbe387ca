// The ad manager over the deterministic local network: consent on every request, rewards once
// on the main thread, replacement of early-closed or failed videos, loads never restarted,
// banners hidden while loading, and the rewarded interstitial's listener.
#include "game/ads/ad_mob_manager.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace game {
namespace {

using ManagerTest = test::AdsFixture;
using dl::AdFormat;

TEST_F(ManagerTest, EveryRequestCarriesTheConsent) {
  for (bool consent : {true, false}) {
    SCOPED_TRACE(consent);
    // A new engine takes the old one's network with it. `net` must be cleared too, as addManager
    // sets up a network only when it is null and would otherwise leave a dangling pointer in use.
    engine_.emplace();
    net = nullptr;
    AdMobManager& m = readyManager(consent);
    m.ShowBannerAd(AdSize::SmartBanner, AdPosition::Top);
    m.ShowLargeBannerAd(AdSize::MediumRectangle, AdPosition::BottomRight);
    // Consent is sent as npa "0" and refusal as "1". A request without the extra is listed as "-",
    // so it fails here as well.
    std::string npa = consent ? "0" : "1";
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
      for (const std::string& v : npaOf(f))
        EXPECT_EQ(v, npa) << dl::adFormatName(f);
    // The loop above would pass on an empty list; this count proves that both the banner and the
    // rectangle were requested, each in the Banner format.
    EXPECT_EQ(npaOf(AdFormat::Banner).size(), 2u);
    EXPECT_TRUE(dl::logContains("Initialization Successful"));
  }
}

TEST_F(ManagerTest, AnEarnedRewardIsDeliveredOnceThenANewVideoLoads) {
  useNetwork({.viewer = dl::AdViewer::Watch});
  AdMobManager& m = readyManager();
  int rewards = 0;
  m.ShowRewardedAd([&] { ++rewards; });
  // A copy of the shared handle: it keeps the shown ad alive and comparable after the manager
  // moves on to a new one.
  auto shown = m.rewardedAd;
  // The network reports the reward three times: one reward all the same.
  dl::AdEvent reward;
  reward.type = dl::AdEventType::RewardEarned;
  for (int i = 0; i < 3; ++i)
    net->inject(shown, reward, 0);
  stepFrames(2);
  EXPECT_EQ(rewards, 1);
  // Long enough for the 6 s video to play out, so a reward from the viewer's own watching would be
  // counted here too.
  stepRealSeconds(10);
  EXPECT_EQ(rewards, 1);
  EXPECT_NE(m.rewardedAd, shown) << "a new video after the reward";
  EXPECT_TRUE(m.isRewardedAdAvailable());
  EXPECT_TRUE(dl::logContains("Giving Reward"));
}

TEST_F(ManagerTest, AVideoClosedEarlyOrUnfilledIsReplacedAfterAGrowingWait) {
  useNetwork({.viewer = dl::AdViewer::Close});
  AdMobManager& m = readyManager();
  int rewards = 0;
  m.ShowRewardedAd([&] { ++rewards; });
  stepRealSeconds(3.5);  // closed halfway through the 6 s video
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(dl::logContains("HandleRewardedAdClosed event received"));
  EXPECT_TRUE(dl::logContains("RewardedAd reload in 1 s"));
  // The video closed at 3 s and the reload waits 1 s, so the request goes out at about 4 s and has
  // until 6 s to load.
  stepRealSeconds(2.5);
  EXPECT_TRUE(m.isRewardedAdAvailable()) << "the next offer has a video again";

  // No fill: each failure waits twice as long as the one before.
  engine_.emplace();
  net = nullptr;
  useNetwork({.fillRate = 0.0});
  readyManager();
  // Pairs of wait and load: 1 + 1, 2 + 1 and 4 + 1, ten seconds in all, on top of the two that
  // readyManager steps.
  stepRealSeconds(1.0 + 1.0 + 2.0 + 1.0 + 4.0 + 1.0);
  EXPECT_TRUE(dl::logContains("RewardedAd reload in 1 s"));
  EXPECT_TRUE(dl::logContains("RewardedAd reload in 2 s"));
  EXPECT_TRUE(dl::logContains("RewardedAd reload in 4 s"));
}

TEST_F(ManagerTest, AnAvailabilityTestNeverRestartsALoadInFlight) {
  // The five second load outlasts the 2 s of readyManager and the five half-second polls (4.5 s in
  // all); the 3 s after them carry it past its end.
  useNetwork({.loadSeconds = 5.0});
  AdMobManager& m = readyManager();  // the interstitial is still loading
  size_t before = npaOf(AdFormat::Interstitial).size();
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(m.isInterstitialAdAvailable());
    stepRealSeconds(0.5);
  }
  // Asking for an ad can itself start a load, so the number of requests is compared: five
  // questions must add none.
  EXPECT_EQ(npaOf(AdFormat::Interstitial).size(), before);
  stepRealSeconds(3.0);
  EXPECT_TRUE(m.isInterstitialAdAvailable()) << "a slow network still delivers";
}

TEST_F(ManagerTest, ABannerHiddenBeforeItLoadsNeverAppears) {
  AdMobManager& m = readyManager();
  m.ShowBannerAd(AdSize::SmartBanner, AdPosition::Top);
  // No frame is stepped since the request, so the banner is still loading when it is hidden.
  m.HideBannerAd();
  stepRealSeconds(2.0);
  EXPECT_TRUE(net->screen().banners.empty());
  EXPECT_EQ(m.bannerStatus, BannerStatus::Hiding);

  // Showing twice replaces the first; the rectangle slot is its own.
  m.ShowBannerAd(AdSize::SmartBanner, AdPosition::Top);
  m.ShowLargeBannerAd(AdSize::MediumRectangle, AdPosition::BottomRight);
  m.ShowBannerAd(AdSize::SmartBanner, AdPosition::Top);
  stepRealSeconds(2.0);
  // Three calls leave two banners: one smart banner, since the second replaced the first, and the
  // rectangle.
  EXPECT_EQ(net->screen().banners.size(), 2u);
}

struct Listener : IRewardedInterstitialHandler {
  int granted = 0, dismissed = 0;
  void onRewardGranted() override { ++granted; }
  void onRewardAdDismissedBeforeGrant() override { ++dismissed; }
};

TEST_F(ManagerTest, ARewardedInterstitialTellsItsListenerOnce) {
  for (dl::AdViewer viewer : {dl::AdViewer::Watch, dl::AdViewer::Close}) {
    SCOPED_TRACE(static_cast<int>(viewer));
    engine_.emplace();
    net = nullptr;
    useNetwork({.viewer = viewer});
    AdMobManager& m = readyManager();
    EXPECT_FALSE(m.isRewardedInterstitialAdAvailable());  // starts a load
    stepRealSeconds(1.5);
    // Fatal on purpose: without a loaded ad the show below would prove nothing about the listener.
    ASSERT_TRUE(m.isRewardedInterstitialAdAvailable());
    Listener l;
    m.ShowRewardedInterstitialAd(&l);
    stepRealSeconds(10);
    EXPECT_EQ(l.granted, viewer == dl::AdViewer::Watch ? 1 : 0);
    EXPECT_EQ(l.dismissed, viewer == dl::AdViewer::Watch ? 0 : 1);
    // The listener is a local of this loop, so the manager must have let go of the raw pointer
    // before the next round.
    EXPECT_EQ(m._rewardedInterHandler, nullptr);
  }
}

TEST_F(ManagerTest, ASecondManagerRemovesItself) {
  AdMobManager& first = addManager();
  // The second manager gives way, not the first: the shared pointer must still lead to the one
  // created earlier, which other code may already hold.
  addManager();
  stepFrames(1);
  EXPECT_EQ(engine.findObjectsOfType<AdMobManager>().size(), 1u);
  EXPECT_EQ(AdMobManager::sharedManager(), &first);
  EXPECT_LT(static_cast<dl::HeadlessDevice&>(engine.device()).sleepTimeout, 0);
}

}  // namespace
}  // namespace game
