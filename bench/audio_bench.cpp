// Mixing cost: 32 looping voices at different pitches (every one resampled), one second of
// stereo audio per iteration, mixed in device-sized blocks of 512 frames.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/audio/sounds/sound_bank.h"

namespace {

constexpr int kBlock = 512;
constexpr int kSecond = 44100;

void BM_MixOneSecond(benchmark::State& state) {
  const int voices = int(state.range(0));
  dl::setLogEcho(false);
  dl::Engine engine;
  engine.createObject("Listener").addComponent<dl::AudioListener>();
  const char* clips[] = {"engine_idle", "engine_mid", "engine_high", "nitro", "crowd", "skid"};
  for (int i = 0; i < voices; ++i) {
    auto& s = engine.createObject("Voice").addComponent<dl::AudioSource>();
    s.clip = game::SoundBank::shared().get(clips[i % 6]);
    s.loop = true;
    s.volume = 0.03f;
    s.pitch = 1.0f + 0.047f * float(i);  // 1 .. 2.46: fractional steps everywhere
    s.play();
  }
  auto& mixer = engine.system<dl::AudioMixer>();
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    for (int done = 0; done < kSecond; done += kBlock) {
      mixer.renderOffline(out.data(), std::min(kBlock, kSecond - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(voices) * kSecond);  // voice-frames
  state.counters["realtime_x"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);

// The main thread's share: publishing 32 voices once per frame.
void BM_Publish(benchmark::State& state) {
  dl::setLogEcho(false);
  dl::Engine engine;
  engine.createObject("Listener").addComponent<dl::AudioListener>();
  for (int i = 0; i < 32; ++i) {
    auto& s = engine.createObject("Voice").addComponent<dl::AudioSource>();
    s.clip = game::SoundBank::shared().get("engine_mid");
    s.loop = true;
    s.play();
  }
  auto& mixer = engine.system<dl::AudioMixer>();
  for (auto _ : state)
    mixer.publish();
}
BENCHMARK(BM_Publish)->Unit(benchmark::kMicrosecond);

// Synthesising each sound of the bank from scratch: what start-up and the first ride pay.
void BM_SynthesizeSound(benchmark::State& state) {
  const game::SoundBank::Recipe& recipe = game::SoundBank::recipes()[size_t(state.range(0))];
  state.SetLabel(std::string(recipe.name));
  for (auto _ : state)
    benchmark::DoNotOptimize(recipe.make());
}
BENCHMARK(BM_SynthesizeSound)->DenseRange(0, 17)->Unit(benchmark::kMillisecond);

}  // namespace
