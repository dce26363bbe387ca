// Cost of one TweenManager::update with many running float tweens (endless, so none finish).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/tween_manager.h"

namespace {

void BM_UpdateFloatTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<float> values(count);
  dl::TweenManager tweens;
  for (int i = 0; i < count; ++i) {
    // The vector has its full size before the loop and never grows, so each captured pointer stays
    // valid.
    float* slot = &values[i];
    tweens.tweenFloat([slot](float v) { *slot = v; }, 0.0f, 1.0f, 1.0f + 0.001f * i)
        .loops(-1, dl::LoopType::Yoyo)
        .ease(i % 2 ? dl::Ease::InOutSine : dl::Ease::OutQuad);
  }
  for (auto _ : state) {
    tweens.update(1.0f / 60.0f, 1.0f / 60.0f);
    // Makes the compiler treat the floats as read, so the tweens' writes cannot be dropped.
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  // One item is one tween updated once, so runs of 1000 and 10000 compare.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
