// The threaded local network floods the ad manager from its own thread while the main thread
// steps frames: every event is only recorded there, each reward reaches the game once, and only
// on the main thread. Run under the thread sanitizer (./dev tsan).
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/game_object.h"
#include "engine/services/ad_network_host.h"
#include "engine/services/local_ad_network.h"
#include "game/ads/ad_mob_manager.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

struct Listener : IRewardedInterstitialHandler {
  int granted = 0, dismissed = 0;
  std::thread::id thread;
  void onRewardGranted() override {
    ++granted;
    thread = std::this_thread::get_id();
  }
  void onRewardAdDismissedBeforeGrant() override { ++dismissed; }
};

struct ThreadedAdsTest : dl::test::EngineFixture {
  dl::LocalAdNetwork* net = nullptr;
  AdMobManager* manager = nullptr;

  ThreadedAdsTest() {
    dl::LocalAdNetworkSettings s;
    s.deterministic = false;  // the worker thread answers
    s.initSeconds = 0;
    s.loadSeconds = 0;
    s.videoSeconds = 3600;  // only the injected events grant anything
    auto owned = std::make_unique<dl::LocalAdNetwork>(s);
    net = owned.get();
    system<dl::AdNetworkHost>().use(std::move(owned));
    manager = &createObject("AdManager").addComponent<AdMobManager>();
    manager->RequiredRewardedInter = true;
  }
  // Steps frames until `done` (the worker answers on its own time); false after many frames.
  template <class Done>
  bool stepUntil(Done done) {
    for (int i = 0; i < 200000; ++i) {
      if (done()) return true;
      step(dl::test::kFrame);
      std::this_thread::yield();
    }
    return done();
  }
};

TEST_F(ThreadedAdsTest, TenThousandEventsFromTheNetworkThreadGiveOneRewardOnTheMainThread) {
  manager->initializeAds(true, nullptr);
  ASSERT_TRUE(stepUntil([&] {
    return manager->isInitialized && manager->rewardedAd && manager->rewardedAd->isLoaded() &&
           manager->rewardedInterstitialAd;
  }));
  const std::thread::id main = std::this_thread::get_id();
  int rewards = 0;
  std::thread::id rewardThread;
  manager->ShowRewardedAd([&] {
    ++rewards;
    rewardThread = std::this_thread::get_id();
  });
  // The loaded rewarded interstitial listens as if it were on screen too (the network shows one
  // full-screen ad at a time, so it cannot be presented over the video).
  Listener listener;
  manager->_rewardedInterHandler = &listener;

  // 10,000 events for the shown video and the shown rewarded interstitial, rewards among them,
  // all reported from the network's thread while frames are stepped.
  std::shared_ptr<dl::Ad> video = manager->rewardedAd;
  std::shared_ptr<dl::Ad> inter = manager->rewardedInterstitialAd;
  const dl::AdEventType kinds[] = {dl::AdEventType::Impression, dl::AdEventType::Paid,
                                   dl::AdEventType::Clicked, dl::AdEventType::RewardEarned};
  for (int i = 0; i < 10000; ++i) {
    dl::AdEvent e;
    e.type = kinds[(i / 2) % 4];
    e.message = "event " + std::to_string(i);
    net->inject(i % 2 ? inter : video, e, 0);
  }
  dl::AdEvent closed;
  closed.type = dl::AdEventType::Closed;
  net->inject(inter, closed, 0);  // after all of them
  ASSERT_TRUE(stepUntil([&] { return listener.granted + listener.dismissed > 0; }));
  stepFrames(5);

  EXPECT_EQ(rewards, 1) << "the video's reward reaches the game once";
  EXPECT_EQ(rewardThread, main);
  EXPECT_EQ(listener.granted, 1);
  EXPECT_EQ(listener.dismissed, 0);
  EXPECT_EQ(listener.thread, main);
}

}  // namespace
}  // namespace game
