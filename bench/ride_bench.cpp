// One headless frame of a real ride: racing level 1 with its whole scene (track, bike, cameras,
// screens, autopilot), at 60 frames per second of game time. Reports how many times faster than
// real time a headless ride runs, the median and 99th percentile of one frame's logic and
// physics (each step timed on its own), and a state hash so a faster but different run shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/state_hash.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/autopilot/autopilot_rider.h"
#include "game/bike/bike_animation.h"
#include "game/bike/skidmarks.h"
#include "game/bike/wheel_skidmarks.h"
#include "game/scenes/game_scenes.h"
#include "game/state/game_constant.h"
#include "game/state/stored_keys.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Switches the rider's animation and the tyre marks off, for the ride as it was without them.
void withoutRider(dl::Engine& engine) {
  // The rider's object goes, with its bones' bodies, joints and limb meshes.
  for (auto* a : engine.findObjectsOfType<game::BikeAnimation>()) {
    a->setEnabled(false);
    if (a->player) a->player->setActive(false);
  }
  for (auto* m : engine.findObjectsOfType<game::Skidmarks>())
    m->setEnabled(false);
  for (auto* w : engine.findObjectsOfType<game::WheelSkidmarks>())
    w->setEnabled(false);
}

// Argument 1: the whole ride; 0: without the rider's animation and the tyre marks.
void BM_RideFrame(benchmark::State& state) {
  const bool rider = state.range(0) != 0;
  dl::setLogEcho(false);
  game::GameConstant::ResetForNewRun();
  dl::Engine engine;
  game::GameSetup setup;
  setup.rider = game::autopilotRider();
  auto folder = game::registerGameScenes(engine, setup);
  engine.prefs().setInt(game::keys::kSelectedLevel.str(), 1);
  engine.loadScene(game::kRideScene);
  // Past the intro and the countdown: the bike is riding.
  for (int i = 0; i < 60 * 12; ++i)
    engine.step(kFrame);
  if (!rider) withoutRider(engine);
  int64_t frames = 0;
  std::vector<float> stepMicros;
  stepMicros.reserve(1 << 20);
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    engine.step(kFrame);
    const auto end = std::chrono::steady_clock::now();
    if (stepMicros.size() < stepMicros.capacity())
      stepMicros.push_back(std::chrono::duration<float, std::micro>(end - begin).count());
    ++frames;
    if (frames % (60 * 40) == 0) {  // keep riding the same stretch: start the level again
      state.PauseTiming();
      engine.loadScene(game::kRideScene);
      for (int i = 0; i < 60 * 12; ++i)
        engine.step(kFrame);
      if (!rider) withoutRider(engine);
      state.ResumeTiming();
    }
  }
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
  const auto percentile = [&](double p) {
    if (stepMicros.empty()) return 0.0;
    const auto at =
        stepMicros.begin() + static_cast<std::ptrdiff_t>(p * double(stepMicros.size() - 1));
    std::nth_element(stepMicros.begin(), at, stepMicros.end());
    return static_cast<double>(*at);
  };
  state.counters["step_p50_us"] = percentile(0.50);
  state.counters["step_p99_us"] = percentile(0.99);
  state.counters["hash"] = static_cast<double>(dl::rideStateHash(engine) % 1000000);
  dl::setLogEcho(true);
}
BENCHMARK(BM_RideFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// The same 1,200 frames every run, for counting instructions under a simulator (callgrind), where
// the clock would choose a different number of frames for each build.
BENCHMARK(BM_RideFrame)
    ->Name("BM_RideFrameCounted")
    ->Arg(1)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
