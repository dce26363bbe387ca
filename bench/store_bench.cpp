// The settings store's writes as the game thread sees them: one every 16 ms (a value stored each
// frame), bursts of writes within one frame (a level end storing its figures), and one write
// after a quiet spell (once the journal has been folded back). Each reports its writes' times on
// the game thread: median, 99th percentile and the slowest, and how many took over 1 ms.
// The store lives in the system's temporary folder (DIRTLINE_BENCH_DIR to choose another: the
// figures depend on the file system under it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fresh folder for one benchmark's store, removed afterwards.
class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("DIRTLINE_BENCH_DIR");
    path_ = (base ? fs::path(base) : fs::temp_directory_path()) /
            ("dirtline-store-bench-" + std::to_string(getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path store() const { return path_ / dl::kPrefsFileName; }

 private:
  fs::path path_;
};

// Times one write on this thread, in microseconds.
template <typename F>
double timed(F&& write) {
  const auto start = Clock::now();
  write();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void report(benchmark::State& state, std::vector<double> us) {
  std::sort(us.begin(), us.end());
  auto at = [&](double q) {
    return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = us.back();
  state.counters["over_1ms"] =
      static_cast<double>(us.end() - std::upper_bound(us.begin(), us.end(), 1000.0));
  state.counters["writes"] = static_cast<double>(us.size());
  double total = 0;
  for (double u : us)
    total += u;
  state.SetIterationTime(total * 1e-6);
}

// Runs `writes(prefs, times)` on a fresh store once and reports the times it collected.
template <typename F>
void measure(benchmark::State& state, F&& writes) {
  dl::setLogEcho(false);
  for (auto _ : state) {
    BenchDir dir;
    dl::SqlitePrefs prefs(dir.store());
    std::vector<double> us;
    writes(prefs, us);
    report(state, us);
  }
}

// A game that stores a figure every frame (16 ms apart) for `range(0)` frames.
void BM_StoreWriteEveryFrame(benchmark::State& state) {
  measure(state, [&](dl::Prefs& prefs, std::vector<double>& us) {
    auto next = Clock::now();
    for (int i = 0; i < state.range(0); ++i) {
      next += std::chrono::milliseconds(16);
      std::this_thread::sleep_until(next);
      us.push_back(timed([&] { prefs.setInt("totalCoins_Earned", 10000 + i); }));
    }
  });
}
BENCHMARK(BM_StoreWriteEveryFrame)
    ->Arg(600)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Bursts of `range(0)` writes in one frame, a frame apart.
void BM_StoreWriteBurst(benchmark::State& state) {
  measure(state, [&](dl::Prefs& prefs, std::vector<double>& us) {
    auto next = Clock::now();
    for (int burst = 0; burst < 20; ++burst) {
      next += std::chrono::milliseconds(16);
      std::this_thread::sleep_until(next);
      for (int i = 0; i < state.range(0); ++i)
        us.push_back(timed([&] { prefs.setInt("figure" + std::to_string(i), burst * 1000 + i); }));
    }
  });
}
BENCHMARK(BM_StoreWriteBurst)
    ->Arg(64)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One write after two seconds without any (the journal is folded back in the meantime).
void BM_StoreWriteAfterQuiet(benchmark::State& state) {
  measure(state, [&](dl::Prefs& prefs, std::vector<double>& us) {
    prefs.setInt("totalCoins_Earned", 0);
    for (int i = 1; i <= state.range(0); ++i) {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      us.push_back(timed([&] { prefs.setInt("totalCoins_Earned", i); }));
    }
  });
}
BENCHMARK(BM_StoreWriteAfterQuiet)
    ->Arg(6)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
