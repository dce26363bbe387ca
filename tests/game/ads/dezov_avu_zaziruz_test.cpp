#include "game/ads/dezov_avu_zaziruz.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace game {
namespace {

using AdFacadeTest = dl::test::EngineFixture;

TEST_F(AdFacadeTest, EveryRequestWritesItsLine) {
  DezovAvuZaziruz::log("x");
  DezovAvuZaziruz::ShowBannerAd(AdSize::SmartBanner, AdPosition::Top);
  DezovAvuZaziruz::HideBannerAd();
  DezovAvuZaziruz::ShowRectBanner(AdSize::MediumRectangle, AdPosition::BottomRight);
  DezovAvuZaziruz::HideLargeBanner();
  DezovAvuZaziruz::ShowInterstitialAd();
  EXPECT_EQ(dl::logLines(),
            (std::vector<std::string>{
                "Darud Uruvaz::x", "Darud Uruvaz::ShowBanner Called",
                "Darud Uruvaz::HideBanner Called", "Darud Uruvaz::ShowLargeBanner Called",
                "Darud Uruvaz::HideLargeBanner Called", "Darud Uruvaz::InterstitialAd Called"}));
}

TEST_F(AdFacadeTest, RewardedVideoWithoutAVideoRunsOnlyTheFallback) {
  int rewards = 0, fallbacks = 0;
  DezovAvuZaziruz::ShowRewardedAd([&] { ++rewards; }, [&] { ++fallbacks; });
  DezovAvuZaziruz::ShowRewardedAd([&] { ++rewards; });
  stepFrames(3);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(fallbacks, 1);
  EXPECT_TRUE(dl::logContains("Darud Uruvaz::RewardedAd Called"));
}

}  // namespace
}  // namespace game
