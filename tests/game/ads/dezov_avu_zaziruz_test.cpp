/*
 * Calls the game's static ad functions in the states a run can be in: no manager, a manager not
 * yet initialised, and a ready one with or without a video. The functions take no manager argument
 * and find the shared one themselves, so a test only has to create it beforehand. Outcomes are
 * read from the log and from counters in the callbacks.
 */
#include "game/ads/dezov_avu_zaziruz.h"

#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace game {
namespace {

using AdFacadeTest = test::AdsFixture;

TEST_F(AdFacadeTest, EveryRequestWritesItsLineBeforeTheManagersAnswer) {
  addManager();
  DezovAvuZaziruz::log("x");
  DezovAvuZaziruz::ShowBannerAd(AdSize::SmartBanner, AdPosition::Top);
  DezovAvuZaziruz::HideBannerAd();
  DezovAvuZaziruz::ShowRectBanner(AdSize::MediumRectangle, AdPosition::BottomRight);
  DezovAvuZaziruz::HideLargeBanner();
  DezovAvuZaziruz::ShowInterstitialAd();
  // The whole log is compared, so an extra line or a changed order fails. The two hide calls add
  // only their own line, while the show calls are followed by the manager's refusal.
  EXPECT_EQ(dl::logLines(),
            (std::vector<std::string>{
                "Darud Uruvaz::x", "Darud Uruvaz::ShowBanner Called",
                "Darud Uruvaz:: AdMobManager:: BannerShow! AdMob is Not Initialized yet.",
                "Darud Uruvaz::HideBanner Called", "Darud Uruvaz::ShowLargeBanner Called",
                "Darud Uruvaz:: AdMobManager:: LargeBannerShow! AdMob is Not Initialized yet.",
                "Darud Uruvaz::HideLargeBanner Called", "Darud Uruvaz::InterstitialAd Called",
                "Darud Uruvaz:: AdMobManager:: isInterstitialAvailable! AdMob is Not Initialized "
                "yet."}));
}

TEST_F(AdFacadeTest, RewardedVideoWithoutAVideoRunsOnlyTheFallback) {
  readyManager();
  int rewards = 0, fallbacks = 0;
  // Use up the loaded video, so none is ready for the requests below.
  AdMobManager::sharedManager()->rewardedAd->destroy();
  DezovAvuZaziruz::ShowRewardedAd([&] { ++rewards; }, [&] { ++fallbacks; });
  // Without a fallback there is nothing to run, and the request must still end quietly.
  DezovAvuZaziruz::ShowRewardedAd([&] { ++rewards; });
  EXPECT_EQ(fallbacks, 1) << "the fallback runs inside the call";
  // A reward could arrive on a later frame, so a few are stepped before the count is trusted to be
  // 0.
  stepFrames(3);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(dl::logContains("Darud Uruvaz::RewardedAd Called"));
}

TEST_F(AdFacadeTest, BeforeInitialisationARewardedRequestIsRefused) {
  addManager();
  int rewards = 0;
  DezovAvuZaziruz::ShowRewardedAd([&] { ++rewards; });
  // Longer than a video lasts, so a request that was only put off until later would show up as a
  // reward.
  stepRealSeconds(10);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(dl::logContains("RewaredAvailable! AdMob is Not Initialized yet."));
}

TEST_F(AdFacadeTest, WithoutAManagerRequestsAreLoggedAsRefused) {
  int fallbacks = 0;
  DezovAvuZaziruz::ShowRewardedAd([] {}, [&] { ++fallbacks; });
  DezovAvuZaziruz::ShowBannerAd(AdSize::SmartBanner, AdPosition::Top);
  // With no manager to ask, the answer is a plain no.
  EXPECT_FALSE(DezovAvuZaziruz::isRewardedInterAdAvailable());
  EXPECT_EQ(fallbacks, 1);
  EXPECT_TRUE(dl::logContains("Darud Uruvaz::no AdMobManager in this run: request refused"));
}

TEST_F(AdFacadeTest, AWatchedVideoRewardsOnceOnALaterFrame) {
  useNetwork({.viewer = dl::AdViewer::Watch});
  readyManager();
  int rewards = 0;
  DezovAvuZaziruz::ShowRewardedAd([&] { ++rewards; });
  // Nothing may be paid out inside the call itself; the reward comes only while frames are
  // stepped.
  EXPECT_EQ(rewards, 0);
  stepRealSeconds(10);
  EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace game
