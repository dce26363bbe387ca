// Handling figures of every garage bike on a flat 12 km straight, one row per bike (the time
// column is what measuring costs; the counters are the figures):
//
//   ./build/release/bench/handling_bench
//
// 0-60 and 0-100 in s, top speed in speed units; lift-off 150 -> 60 and braking 150 -> 0 in s
// and m; speed gained in 3 s from 60 with and without boost, the largest yaw rate while boosting
// (rad/s, no steering), the highest speed boosting from the top speed, the reverse top speed, and
// the engine's lowest revs in the air with the brake held against its idle.
#include <benchmark/benchmark.h>

#include "game/garage/garage_file.h"
#include "game/scenes/bike_tuning_for_garage.h"
#include "support/bike_telemetry.h"

namespace {

const game::Garage& shipped() {
  static const game::Garage g = [] {
    game::GarageResult r = game::parseGarageFile(game::defaultGarageFile());
    return r.garage ? *r.garage : game::fallbackGarage();
  }();
  return g;
}

void BM_Handling(benchmark::State& state) {
  const game::BikeSpec& spec = shipped().bikes[static_cast<size_t>(state.range(0))];
  game::telemetry::Figures f;
  for (auto _ : state)
    f = game::telemetry::measure(game::bikeTuningFor(spec));
  state.SetLabel(spec.name);
  state.counters["to60_s"] = f.zeroTo60;
  state.counters["to100_s"] = f.zeroTo100;
  state.counters["top"] = f.topSpeed;
  state.counters["lift_s"] = f.liftOffSeconds;
  state.counters["lift_m"] = f.liftOffMetres;
  state.counters["brake_s"] = f.brakeSeconds;
  state.counters["brake_m"] = f.brakeMetres;
  state.counters["gain3s"] = f.plainGain;
  state.counters["boost3s"] = f.boostGain;
  state.counters["boostYaw"] = f.boostYawRate;
  state.counters["boostTop"] = f.boostOverTop;
  state.counters["reverse"] = f.reverseTop;
  state.counters["airRpm"] = f.airLowestRpm;
  state.counters["landRpm"] = f.landingHighestRpm;
}
BENCHMARK(BM_Handling)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kSecond);

// Taps of the Right key on the standard bike: response, settling and turn by speed and tap.
void BM_SteeringTap(benchmark::State& state) {
  const float speed = static_cast<float>(state.range(0));
  const double tap = static_cast<double>(state.range(1)) / 100.0;
  game::telemetry::SteeringTap t;
  for (auto _ : state)
    t = game::telemetry::measureTap(game::bikeTuningFor(shipped().bikes[0]), speed, tap);
  state.counters["respond_s"] = t.respondSeconds;
  state.counters["settle_s"] = t.settleSeconds;
  state.counters["turn_deg"] = t.turnDegrees;
}
BENCHMARK(BM_SteeringTap)
    ->ArgsProduct({{40, 80, 120, 150}, {10, 20, 30, 40}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
