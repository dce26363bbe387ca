#pragma once
// Wall-clock figures of a run: how long frames took, how fast game time went against the wall
// clock, when the menu first became interactive, and the peak memory of the process.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace dl {

class RunStats {
 public:
  using Clock = std::chrono::steady_clock;

  RunStats() : start_(Clock::now()) {}
  void frameBegins() { frameStart_ = Clock::now(); }
  // `scene` is the active scene index after the frame.
  void frameEnds(int scene);
  std::string report(double gameSeconds, double realSeconds) const;

 private:
  Clock::time_point start_, frameStart_;
  int64_t frames_ = 0;
  double frameSeconds_ = 0, slowest_ = 0, loadSeconds_ = 0;
  int lastScene_ = -1;
  std::optional<double> firstMenuFrame_;  // s after start
};

// Peak resident memory of this process, in MiB.
double peakMemoryMiB();

}  // namespace dl
