// What loading a ride costs, headless:
//   BM_MakeAsset/NAME    generating one of the ride's assets from scratch:
//                        what the background warm-up takes off the load
//   BM_RideAssetsOnThreads  generating all of them fresh on the warm-up's threads, end to end
//   BM_RideSceneLoadWarm the ride scene built (racing level 1) once its assets are made: what a
//                        ride from the menu pays after the warm-up
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/job_threads.h"
#include "engine/core/log.h"
#include "game/audio/sounds/sound_bank.h"
#include "game/frontend/stunt_pictures.h"
#include "game/level/track_look.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/ride_warmup.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace {

struct Asset {
  std::string name;
  std::function<void()> make;  // a fresh copy, bypassing the caches
};

const std::vector<Asset>& assets() {
  static const std::vector<Asset> list = [] {
    std::vector<Asset> a;
    for (const game::SoundBank::Recipe& r : game::SoundBank::recipes())
      a.push_back({"sound " + std::string(r.name),
                   [&r] { benchmark::DoNotOptimize(game::SoundBank::generate(r.name)); }});
    for (std::string_view look : game::track_look::texturedLooks())
      a.push_back({"texture " + std::string(look),
                   [look] { benchmark::DoNotOptimize(game::track_look::generateTexture(look)); }});
    for (int i = 0; i < game::ridePictureCount(); ++i)
      a.push_back({"picture " + std::to_string(i),
                   [i] { benchmark::DoNotOptimize(game::generateRidePicture(i)); }});
    return a;
  }();
  return list;
}

// One benchmark per asset, however many there are.
const bool registered = [] {
  for (const Asset& asset : assets())
    benchmark::RegisterBenchmark(("BM_MakeAsset/" + asset.name).c_str(),
                                 [&asset](benchmark::State& state) {
                                   for (auto _ : state)
                                     asset.make();
                                 })
        ->Unit(benchmark::kMillisecond);
  return true;
}();

void BM_RideAssetsOnThreads(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<dl::JobThreads::Job> jobs;
    for (const Asset& a : assets())
      jobs.push_back(a.make);
    dl::JobThreads(std::move(jobs), game::rideAssetThreads()).wait();
  }
  state.counters["threads"] = game::rideAssetThreads();
}
BENCHMARK(BM_RideAssetsOnThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RideSceneLoadWarm(benchmark::State& state) {
  dl::setLogEcho(false);
  dl::JobThreads(game::rideAssetJobs(), game::rideAssetThreads()).wait();
  for (auto _ : state) {
    state.PauseTiming();
    game::GameConstant::ResetForNewRun();
    auto engine = std::make_unique<dl::Engine>();
    game::registerGameScenes(*engine, {});
    engine->prefs().setInt(game::keys::kSelectedLevel.str(), 1);
    engine->loadScene(game::kRideScene);
    state.ResumeTiming();
    engine->step(1.0f / 60.0f);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RideSceneLoadWarm)->Unit(benchmark::kMillisecond);

}  // namespace
