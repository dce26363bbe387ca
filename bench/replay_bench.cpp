// What the end of a ride costs the game thread for its recording: the recorder closes the tape,
// keeps it as the last ride (for WATCH REPLAY) and hands it and the bike's track to the replay
// shelf, whose own thread codes and writes them. Rides of 60 s, 5 min and the longest a tape
// keeps (30 min), each frame with the keys and axes a rider changes. Reported: the end's time on
// the game thread by the wall clock and by the thread's processor time (median, slowest, how many
// over 1 ms; on a machine busier than its cores the wall clock also counts the time the thread
// waits for a core), the tape's size, and the writer's coding of the same tape for comparison
// (off the game thread); and the recorder's share of each frame of the longest ride. Files go to
// the system's temporary folder (DIRTLINE_BENCH_DIR to choose another).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/gameplay/ride_recording.h"
#include "game/scenes/replay_shelf.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;

fs::path benchDir() {
  const char* base = std::getenv("DIRTLINE_BENCH_DIR");
  return (base ? fs::path(base) : fs::temp_directory_path()) /
         ("dirtline-replay-bench-" + std::to_string(getpid()));
}

// One frame of a rider: the gas mostly held, steering in taps, a stick's smooth sway now and then.
void riderFrame(dl::Input& input, int i) {
  (i / 90) % 5 == 4 ? input.releaseKey(dl::Key::UpArrow) : input.pressKey(dl::Key::UpArrow);
  (i / 23) % 4 == 1 ? input.pressKey(dl::Key::LeftArrow) : input.releaseKey(dl::Key::LeftArrow);
  (i / 31) % 5 == 2 ? input.pressKey(dl::Key::RightArrow) : input.releaseKey(dl::Key::RightArrow);
  input.setAxisOverride("Horizontal", (i / 600) % 2 ? 0.6f * std::sin(i * 0.05f) : 0.0f);
  input.beginFrame(kFrame);
}

// Records a ride of `frames` frames into `recorder`, handing the finished tape to `shelf`.
void recordRide(dl::Engine& engine, game::RideRecorder& recorder, game::ReplayShelf& shelf,
                int frames) {
  game::TapeHeader who;
  who.mode = 0;
  who.level = 1;
  recorder.begin(who, [&shelf](std::shared_ptr<const game::RideTape> tape, game::GhostTrack track) {
    shelf.keep(std::move(tape), std::move(track));
  });
  for (int i = 1; i < frames; ++i) {
    riderFrame(engine.input(), i);
    recorder.frameStart();
  }
}

// This thread's processor time, in microseconds: what the end itself costs, apart from the
// time a loaded machine leaves the thread waiting.
double threadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

void report(benchmark::State& state, const std::string& name, std::vector<double> us) {
  std::sort(us.begin(), us.end());
  state.counters[name + "_median_us"] = us[us.size() / 2];
  state.counters[name + "_max_us"] = us.back();
  state.counters[name + "_over_1ms"] =
      static_cast<double>(us.end() - std::upper_bound(us.begin(), us.end(), 1000.0));
}

// The ride's end on the game thread: the recorder's finish, as the scene unloads.
void BM_RideEndKeepsTape(benchmark::State& state) {
  dl::setLogEcho(false);
  const int frames = static_cast<int>(state.range(0));
  const fs::path dir = benchDir();
  fs::remove_all(dir);
  std::vector<double> wall, cpu;
  {
    dl::Engine engine;
    auto& recorder = engine.system<game::RideRecorder>();
    game::ReplayShelf shelf(dir);
    for (auto _ : state) {
      state.PauseTiming();
      shelf.flush();  // the last ride's file is written: each end starts from a quiet writer
      recordRide(engine, recorder, shelf, frames);
      state.ResumeTiming();
      const auto start = Clock::now();
      const double startCpu = threadCpuUs();
      recorder.sceneUnloading();
      cpu.push_back(threadCpuUs() - startCpu);
      wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      benchmark::DoNotOptimize(recorder.lastTape());
    }
    state.counters["tape_bytes"] =
        static_cast<double>(game::encodeTape(*recorder.lastTape()).size());
  }
  report(state, "wall", wall);
  report(state, "cpu", cpu);
  fs::remove_all(dir);
}
BENCHMARK(BM_RideEndKeepsTape)
    ->Arg(60 * 60)
    ->Arg(5 * 60 * 60)
    ->Arg(static_cast<int>(game::kTapeMaxFrames))
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

// The recording's share of every frame of a ride of the longest a tape keeps (30 min): the
// recorder's frame start, which adds the frame to the tape. Reported as above, per frame: a tape
// that grew by reallocation copied all its frames in one of them.
void BM_RideStepsRecord(benchmark::State& state) {
  dl::setLogEcho(false);
  const int frames = static_cast<int>(game::kTapeMaxFrames);
  std::vector<double> wall, cpu;
  wall.reserve(static_cast<size_t>(frames) * 4);
  cpu.reserve(static_cast<size_t>(frames) * 4);
  dl::Engine engine;
  auto& recorder = engine.system<game::RideRecorder>();
  for (auto _ : state) {
    game::TapeHeader who;
    recorder.begin(who, nullptr);
    for (int i = 1; i < frames; ++i) {
      riderFrame(engine.input(), i);
      const auto start = Clock::now();
      const double startCpu = threadCpuUs();
      recorder.frameStart();
      cpu.push_back(threadCpuUs() - startCpu);
      wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    recorder.sceneUnloading();
    benchmark::DoNotOptimize(recorder.lastTape());
  }
  report(state, "wall", wall);
  report(state, "cpu", cpu);
}
BENCHMARK(BM_RideStepsRecord)->Iterations(3)->Unit(benchmark::kMillisecond);

// The writer's share of the same end, on its own thread: the tape coded to its file's bytes.
void BM_TapeCoding(benchmark::State& state) {
  dl::setLogEcho(false);
  const fs::path dir = benchDir();
  fs::remove_all(dir);
  dl::Engine engine;
  auto& recorder = engine.system<game::RideRecorder>();
  {
    game::ReplayShelf shelf(dir);
    recordRide(engine, recorder, shelf, static_cast<int>(state.range(0)));
    recorder.sceneUnloading();
  }
  const game::RideTape& tape = *recorder.lastTape();
  for (auto _ : state)
    benchmark::DoNotOptimize(game::encodeTape(tape));
  fs::remove_all(dir);
}
BENCHMARK(BM_TapeCoding)
    ->Arg(60 * 60)
    ->Arg(static_cast<int>(game::kTapeMaxFrames))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
