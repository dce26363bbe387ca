// The ad manager's frame step: with nothing waiting (every frame of a ride) and with 100 events
// recorded by the network's thread since the last frame.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/ad_network_host.h"
#include "engine/services/local_ad_network.h"
#include "game/ads/ad_mob_manager.h"

namespace {

struct Setup {
  dl::Engine engine;
  game::AdMobManager* manager = nullptr;
  Setup() {
    dl::setLogEcho(false);
    dl::LocalAdNetworkSettings s;
    s.deterministic = true;
    engine.system<dl::AdNetworkHost>().use(std::make_unique<dl::LocalAdNetwork>(s));
    manager = &engine.createObject("AdManager").addComponent<game::AdMobManager>();
    manager->initializeAds(true, nullptr);
    for (int i = 0; i < 200; ++i)
      engine.step(1.0f / 60.0f);  // initialised, interstitial and video loaded
  }
  ~Setup() { dl::setLogEcho(true); }
};

void BM_ManagerStepNothingPending(benchmark::State& state) {
  Setup s;
  for (auto _ : state)
    s.manager->step();
}
BENCHMARK(BM_ManagerStepNothingPending);

// 100 events of the loaded interstitial as the network's thread records them: impressions,
// clicks and paid events (no log lines), and load confirmations (one log line each).
void BM_ManagerStepHundredPending(benchmark::State& state) {
  Setup s;
  game::AdEventInbox& inbox = s.manager->inbox();
  const dl::AdEventType kinds[] = {dl::AdEventType::Impression, dl::AdEventType::Clicked,
                                   dl::AdEventType::Paid, dl::AdEventType::Loaded};
  std::vector<game::PendingAdEvent> batch;
  for (int i = 0; i < 100; ++i) {
    game::PendingAdEvent e;
    e.slot = game::AdSlot::Interstitial;
    e.serial = s.manager->serialOf(game::AdSlot::Interstitial);
    e.event.type = kinds[i % 4];
    batch.push_back(e);
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& e : batch)
      inbox.push(e);
    state.ResumeTiming();
    s.manager->step();
  }
}
BENCHMARK(BM_ManagerStepHundredPending);

}  // namespace
