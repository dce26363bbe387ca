#pragma once
// Wall-clock figures of a run: how long frames took, how fast game time went against the wall
// clock, how long each scene took to load, when the menu and the ride first showed (counted from
// the start of the process, so opening the window and the first loads count, with the processor
// time spent by then), the median and 99th percentile of the frames that loaded nothing, and the
// peak memory of the process.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dl {

class RunStats {
 public:
  using Clock = std::chrono::steady_clock;

  RunStats();
  void frameBegins() { frameStart_ = Clock::now(); }
  // `scene` is the active scene index after the frame.
  void frameEnds(int scene);
  std::string report(double gameSeconds, double realSeconds) const;

 private:
  Clock::time_point start_, frameStart_;
  int64_t frames_ = 0;
  double frameSeconds_ = 0, slowest_ = 0, loadSeconds_ = 0;
  int lastScene_ = -1;
  std::optional<double> firstMenuFrame_, firstRideFrame_;  // s after the process started
  struct {
    double mainThread = 0, process = 0;  // s of processor time at the first menu frame
  } menuCpu_;
  // Each scene loaded: its first frame (the load) and the slowest frame after it.
  struct SceneVisit {
    int scene;
    double load;  // s
    double slowest = 0;
    int64_t slowestFrame = 0, frames = 0;  // counted from the load, which is frame 0
  };
  std::vector<SceneVisit> visits_;
  std::vector<float> steadyMs_;  // every frame that loaded no scene, in ms
};

// The q-quantile (0..1) of `ms` by nearest rank: the smallest value that at least a share q of
// them do not exceed (q = 0.99 over 100 frames: the 99th smallest). 0 for none. Reorders `ms`.
float frameQuantile(std::vector<float>& ms, double q);

// Peak resident memory of this process, in MiB.
double peakMemoryMiB();

}  // namespace dl
