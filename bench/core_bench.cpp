// Frame cost of the engine core: an empty frame, 1,000 objects each with a frame step, and
// 10,000 pending timed sequences.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

// Each benchmark builds its own engine and its load before the timed loop, then times nothing but
// engine.step at 1/60 s. Spinner gives that step one tiny callback to run per object, while Waiter
// supplies coroutines that stay suspended, so both loads measure the engine's own handling rather
// than useful work.
class Spinner : public dl::Component {
 public:
  float angle = 0;

 protected:
  void frameStep() override { angle += 90.0f * engine().time().deltaTime(); }
};

class Waiter : public dl::Component {
 public:
  // At 1/60 s a frame, a wait of 1e9 would take about 6e10 frames, so none finishes during a run.
  static dl::Routine waitLong() { co_await dl::WaitGame{1e9f}; }
};

void BM_EmptyFrame(benchmark::State& state) {
  dl::Engine engine;
  for (auto _ : state)
    engine.step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithSteppingObjects(benchmark::State& state) {
  dl::Engine engine;
  for (int i = 0; i < state.range(0); ++i)
    engine.createObject("o").addComponent<Spinner>();
  engine.step(1.0f / 60.0f);
  for (auto _ : state)
    engine.step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithSteppingObjects)->Arg(1000);

void BM_FrameWithPendingSequences(benchmark::State& state) {
  dl::Engine engine;
  auto& owner = engine.createObject("w").addComponent<Waiter>();
  for (int i = 0; i < state.range(0); ++i)
    owner.startRoutine(Waiter::waitLong());
  for (auto _ : state)
    engine.step(1.0f / 60.0f);
  state.counters["pending"] = static_cast<double>(engine.routines().pending());
}
BENCHMARK(BM_FrameWithPendingSequences)->Arg(10000);

}  // namespace
