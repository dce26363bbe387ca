// The simulated ad network in its deterministic mode: fills, requests, presentations and their
// events, banners on screen, and listeners that were detached.
#include "engine/services/local_ad_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace dl {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct NetworkTest : ::testing::Test {
  NetworkTest() { setLogEcho(false); }
  ~NetworkTest() override { setLogEcho(true); }

  // Forces deterministic mode whatever the caller passes. A second call destroys the first network
  // and builds a new one, but leaves events as it was.
  LocalAdNetwork& make(LocalAdNetworkSettings s = {}) {
    s.deterministic = true;
    net.emplace(s);
    return *net;
  }
  void run(double seconds) {
    // The small margin keeps rounding in the sum from adding a frame: 0.1 s is meant to be 6
    // frames, even if six added sixtieths come out just under 0.1.
    for (double t = 0; t < seconds - 1e-9; t += kFrame)
      net->frame(kFrame);
  }
  std::shared_ptr<Ad> listened(std::shared_ptr<Ad> ad) {
    ad->setListener([this](const AdEvent& e) { events.push_back(e.type); });
    return ad;
  }

  std::optional<LocalAdNetwork> net;
  std::vector<AdEventType> events;
};

using E = AdEventType;

TEST_F(NetworkTest, InitialisationAndLoadsAnswerAfterTheirDelays) {
  make({.initSeconds = 0.5, .loadSeconds = 1.0});
  bool ready = false;
  net->initialize([&] { ready = true; });
  // 27 frames reach 0.45 s, short of the 0.5 s delay; 6 more reach 0.55 s and pass it.
  run(0.45);
  EXPECT_FALSE(ready);
  run(0.1);
  EXPECT_TRUE(ready);

  auto ad = listened(net->createFullScreen(AdFormat::Interstitial, "unit-i", {}));
  ad->load(AdRequestBuilder().addExtra("npa", "1").build());
  run(0.95);
  EXPECT_FALSE(ad->isLoaded());
  run(0.1);
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_EQ(events, std::vector<E>{E::Loaded});
  ASSERT_EQ(net->requests().size(), 1u);
  EXPECT_EQ(net->requests()[0].unitId, "unit-i");
  EXPECT_EQ(net->requests()[0].request.extras.at("npa"), "1");
  EXPECT_TRUE(logContains("ads: load Interstitial unit-i npa=1"));
}

TEST_F(NetworkTest, NoFillFailsEveryLoad) {
  make({.fillRate = 0.0});
  auto ad = listened(net->createFullScreen(AdFormat::Rewarded, "r", {}));
  ad->load({});
  run(1.1);
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_EQ(events, std::vector<E>{E::FailedToLoad});
}

TEST_F(NetworkTest, ViewerPoliciesEndARewardedVideo) {
  struct Case {
    AdViewer viewer;
    std::vector<E> expected;
  } cases[] = {
      {AdViewer::Watch, {E::Loaded, E::Opened, E::Impression, E::Paid, E::RewardEarned, E::Closed}},
      {AdViewer::Close, {E::Loaded, E::Opened, E::Impression, E::Paid, E::Closed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.viewer));
    // The list outlives each network, so without this the second case would start with the first
    // one's events.
    events.clear();
    make({.loadSeconds = 0.1, .videoSeconds = 2.0, .viewer = c.viewer});
    auto ad = listened(net->createFullScreen(AdFormat::Rewarded, "r", {}));
    ad->load({});
    run(0.2);
    ad->show();
    run(0.05);
    ASSERT_TRUE(net->screen().fullScreen);
    EXPECT_TRUE(net->screen().fullScreen->rewarded);
    // Outlasts the 2 s video, so a watching viewer reaches the reward; the closing viewer's
    // sequence differs only in lacking RewardEarned.
    run(4.0);
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(net->screen().fullScreen);
    EXPECT_FALSE(ad->isLoaded()) << "a shown ad is used up";
  }
}

TEST_F(NetworkTest, ThePlayerClosesAnInterstitialOnlyAfterItsWait) {
  make({.loadSeconds = 0.1, .skipAfterSeconds = 3.0});
  auto ad = listened(net->createFullScreen(AdFormat::Interstitial, "i", {}));
  ad->load({});
  run(0.2);
  ad->show();
  // One of the 3 s passes, so about 2 s remain; the 0.05 s tolerance below is three frames.
  run(1.0);
  auto shown = net->screen().fullScreen;
  ASSERT_TRUE(shown);
  EXPECT_FALSE(shown->canClose);
  EXPECT_NEAR(shown->secondsLeft, 2.0, 0.05);
  net->closeFullScreen();  // too early: ignored
  run(0.1);
  EXPECT_TRUE(net->screen().fullScreen);
  // 1.0 + 0.1 + 2.0 = 3.1 s on screen, just past the 3 s wait. Passing it only allows closing: the
  // ad stays until asked.
  run(2.0);
  EXPECT_TRUE(net->screen().fullScreen->canClose);
  net->closeFullScreen();
  run(0.05);
  EXPECT_FALSE(net->screen().fullScreen);
  EXPECT_EQ(events.back(), E::Closed);
}

TEST_F(NetworkTest, OneFullScreenAdAtATimeAndNeverAnUnloadedOne) {
  make({.loadSeconds = 0.1});
  auto a = listened(net->createFullScreen(AdFormat::Interstitial, "a", {}));
  auto b = net->createFullScreen(AdFormat::Rewarded, "b", {});
  // b gets its own listener, so its refusals stay apart from a's events and can be compared by
  // text and order.
  std::vector<std::string> bMessages;
  b->setListener([&](const AdEvent& e) {
    if (e.type == E::FailedToShow) bMessages.push_back(e.message);
  });
  b->show();
  a->load({});
  b->load({});
  run(0.2);
  a->show();
  // b is loaded by now, so this refusal comes from a alone, shown just before with no frame
  // between.
  b->show();
  run(0.05);
  EXPECT_EQ(bMessages,
            (std::vector<std::string>{"The ad is not loaded", "Another ad is on screen"}));
  EXPECT_EQ(net->screen().fullScreen->unitId, "a");
}

TEST_F(NetworkTest, BannersShowOnceLoadedUntilHiddenOrDestroyed) {
  make({.loadSeconds = 0.1});
  auto banner = net->createBanner("b", BannerSize::SmartBanner, AdScreenPosition::Top);
  auto rect = net->createBanner("r", BannerSize::MediumRectangle, AdScreenPosition::BottomRight);
  banner->load({});
  rect->load({});
  EXPECT_TRUE(net->screen().banners.empty());
  run(0.2);
  ASSERT_EQ(net->screen().banners.size(), 2u);
  EXPECT_EQ(net->screen().banners[1].position, AdScreenPosition::BottomRight);
  banner->hide();
  EXPECT_EQ(net->screen().banners.size(), 1u);
  rect->destroy();
  EXPECT_TRUE(net->screen().banners.empty());
  // Hiding kept the loaded ad, so it returns at once, with no new load or frame; the destroyed one
  // stays away.
  banner->show();
  EXPECT_EQ(net->screen().banners.size(), 1u);
}

TEST_F(NetworkTest, ADetachedOrDestroyedAdReportsNothingMore) {
  make({.loadSeconds = 0.1});
  auto a = listened(net->createFullScreen(AdFormat::Interstitial, "a", {}));
  auto b = listened(net->createBanner("b", BannerSize::SmartBanner, AdScreenPosition::Top));
  a->load({});
  b->load({});
  // Both loads are still pending here. a goes on loading without a listener, as isLoaded()
  // confirms at the end, while b reports nothing.
  a->setListener({});
  b->destroy();
  run(0.5);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(a->isLoaded());
}

TEST_F(NetworkTest, FrequencyCappingAnswersInterstitialsWithNoFill) {
  make({.viewer = AdViewer::Watch});
  net->setFrequencyCap({.interstitialGapSeconds = 90, .afterAppOpenSeconds = 60});
  // Loads one interstitial and shows it if it is there; whether it opened.
  auto interstitialOpens = [&] {
    events.clear();
    auto ad = listened(net->createFullScreen(AdFormat::Interstitial, "i", {}));
    ad->load({});
    run(1.1);
    if (!ad->isLoaded()) return false;
    ad->show();
    run(5);  // watched and closed
    return std::find(events.begin(), events.end(), E::Opened) != events.end();
  };
  auto appOpen = net->createFullScreen(AdFormat::AppOpen, "o", {});
  appOpen->load({});
  run(1.1);
  appOpen->show();
  run(4);  // closed by the viewer
  EXPECT_FALSE(interstitialOpens()) << "within a minute of the app-open ad";
  EXPECT_EQ(events, std::vector<E>{E::FailedToLoad});
  // Clears the 60 s after the app-open ad. The refused try did not count as an interstitial, or
  // the 90 s gap would still be running.
  run(60);
  EXPECT_TRUE(interstitialOpens());
  EXPECT_FALSE(interstitialOpens()) << "within the gap after the last one";
  // With the 1.1 s of the refused try, over 91 s have passed since the last interstitial was
  // shown, so only being in play can refuse the next one.
  run(90);
  net->setInPlay(true);
  EXPECT_FALSE(interstitialOpens()) << "while a ride runs";
  auto video = listened(net->createFullScreen(AdFormat::Rewarded, "r", {}));
  video->load({});
  run(1.1);
  EXPECT_TRUE(video->isLoaded()) << "a video the player asked for is never capped";
  net->setInPlay(false);
  // No further wait is needed: the gap runs from the last interstitial shown, not from the try
  // refused during play.
  EXPECT_TRUE(interstitialOpens());
}

}  // namespace
}  // namespace dl
