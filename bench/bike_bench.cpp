// Cost of the bike's own work per physics step and per frame (both wheels on the ground, surface
// effects on), next to a whole ride frame with the physics world for scale.
//
//   ./build/release/bench/bike_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "game/bike/bike_control.h"
#include "game/scenes/bike_builder.h"
#include "support/test_track.h"

namespace {

// Reaches the bike's protected callbacks, as the engine does.
struct BikeSteps : game::BikeControl {
  static void physics(game::BikeControl& b) { (b.*(&BikeSteps::fixedStep))(); }
  static void frame(game::BikeControl& b) { (b.*(&BikeSteps::frameStep))(); }
};

// A bike rolling on dirt at speed 40 with throttle and some steering, so both wheels touch,
// throw dust and play their surface sounds.
struct RollingBike {
  std::unique_ptr<dl::Engine> engine = std::make_unique<dl::Engine>();
  game::BikeControl* bike = nullptr;

  explicit RollingBike(float steer = 0.2f) {
    dl::setLogEcho(false);
    engine->build([](dl::Engine& e) { game::addStraight(e, 3000.0f, 30.0f, "dirt"); });
    game::BikeBuild where;
    where.position = {0.0f, 0.45f, 0.0f};
    bike = &game::buildBike(*engine, game::arcadeBikeTuning(), where);
    engine->input().setAxisOverride("Vertical", 1.0f);
    engine->input().setAxisOverride("Horizontal", steer);
    for (int i = 0; i < 50; ++i)
      engine->step(0.02f);
    restart();
  }
  // Back to the start of the straight at speed 40.
  void restart() {
    bike->transform().setPositionAndRotation({0.0f, 0.45f, 0.0f}, dl::Quat{1, 0, 0, 0});
    bike->myRigidbody->setVelocity({0.0f, 0.0f, 40.0f / 2.7f});
    engine->step(0.02f);
  }
};

void BM_BikePhysicsStep(benchmark::State& state) {
  RollingBike r;
  for (auto _ : state) {
    BikeSteps::physics(*r.bike);
    benchmark::DoNotOptimize(r.bike->motorRPM);
  }
  state.counters["grounded"] =
      r.bike->wheels[0].collider->isGrounded() && r.bike->wheels[1].collider->isGrounded();
  state.counters["speed"] = r.bike->speed;
}
BENCHMARK(BM_BikePhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_BikeFrameStep(benchmark::State& state) {
  RollingBike r;
  for (auto _ : state) {
    BikeSteps::frame(*r.bike);
    benchmark::DoNotOptimize(r.bike->MotorRotation);
  }
}
BENCHMARK(BM_BikeFrameStep)->Unit(benchmark::kMicrosecond);

// One 0.02 s frame of the whole engine: one physics step of the world and every component.
void BM_RideFrameWithWorld(benchmark::State& state) {
  RollingBike r(0.0f);
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 500 == 0) {
      state.PauseTiming();  // back to the start before the straight runs out
      r.restart();
      state.ResumeTiming();
    }
    r.engine->step(0.02f);
  }
  state.counters["speed"] = r.bike->speed;
}
BENCHMARK(BM_RideFrameWithWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
