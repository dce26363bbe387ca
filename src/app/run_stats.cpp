#include "app/run_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace dl {

namespace {
constexpr int kMenuScene = 1;
}

void RunStats::frameEnds(int scene) {
  auto now = Clock::now();
  double s = std::chrono::duration<double>(now - frameStart_).count();
  ++frames_;
  frameSeconds_ += s;
  // Frames that loaded a scene are counted apart: they build the level and its sounds.
  if (scene != lastScene_) {
    loadSeconds_ += s;
    lastScene_ = scene;
  }
  slowest_ = std::max(slowest_, s);
  if (scene == kMenuScene && !firstMenuFrame_)
    firstMenuFrame_ = std::chrono::duration<double>(now - start_).count();
}

std::string RunStats::report(double gameSeconds, double realSeconds) const {
  double wall = std::chrono::duration<double>(Clock::now() - start_).count();
  double steady = frameSeconds_ - loadSeconds_;
  std::string menu = "(no menu)";
  if (firstMenuFrame_) menu = std::to_string(static_cast<int>(*firstMenuFrame_ * 1000.0)) + " ms";
  char buf[640];
  std::snprintf(buf, sizeof buf,
                "frames %lld, mean frame %.3f ms, slowest %.3f ms; %.1f s of game time and %.1f s "
                "of frame time in %.2f s of wall time (%.0fx; %.0fx without the %.0f ms of scene "
                "loads); first menu frame after %s; peak memory %.1f MiB",
                static_cast<long long>(frames_), frames_ ? 1000.0 * frameSeconds_ / frames_ : 0.0,
                1000.0 * slowest_, gameSeconds, realSeconds, wall,
                wall > 0 ? realSeconds / wall : 0.0, steady > 0 ? realSeconds / steady : 0.0,
                1000.0 * loadSeconds_, menu.c_str(), peakMemoryMiB());
  return buf;
}

double peakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

}  // namespace dl
