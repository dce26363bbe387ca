/*
 * Measures a run frame by frame and words the figures as one line of text. Each frameEnds takes
 * the time since the last frameBegins, so the two have to be called in pairs round a frame. A
 * frame that ends in another scene than the one before counts as that scene's load and opens a new
 * visit; later frames in the scene go into the steady list and the visit's slowest figure. report
 * only reads these sums, so it can be called at any point.
 */
#include "app/run_stats.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/state/scene_numbers.h"

namespace dl {

namespace {

// Indexed by scene number; report checks the range first and prints other scenes as bare numbers.
const char* const kSceneNames[] = {"splash", "menu", "ride"};

// Taken while the program's globals are made, before main(): the start of the process as near
// as the program can see it.
const RunStats::Clock::time_point processStart = RunStats::Clock::now();

double cpuSeconds(clockid_t clock) {
  // Zeroed first, so a clock that cannot be read counts as 0 s.
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::string milliseconds(double seconds) {
  // Rounds to the nearest whole number: 0.0126 s becomes 12.6 + 0.5 = 13.1, cut to 13 ms.
  return std::to_string(static_cast<int>(seconds * 1000.0 + 0.5)) + " ms";
}

}  // namespace

RunStats::RunStats() : start_(processStart) {
  steadyMs_.reserve(1 << 14);  // about 4.5 minutes at 60 frames a second before it grows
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
    visits_.push_back({scene, s});
  } else if (!visits_.empty()) {
    // Frames that end while the scene is still -1, the starting value of lastScene_, have no visit
    // and reach neither branch: they count in the totals only.
    steadyMs_.push_back(static_cast<float>(s * 1000.0));
    SceneVisit& v = visits_.back();
    ++v.frames;
    // Strictly greater, so of equally slow frames the first is kept. The count was raised just
    // before, which makes the first frame after the load number 1.
    if (s > v.slowest) {
      v.slowest = s;
      v.slowestFrame = v.frames;
    }
  }
  slowest_ = std::max(slowest_, s);
  double sinceStart = std::chrono::duration<double>(now - start_).count();
  // The optional doubles as the "already seen" mark, so later returns to the menu change nothing.
  // The thread clock reads the calling thread, so frameEnds belongs on the main thread.
  if (scene == game::kMenuScene && !firstMenuFrame_) {
    firstMenuFrame_ = sinceStart;
    // The processor time it took, which a busy machine stretches far less than the wall time.
    menuCpu_ = {cpuSeconds(CLOCK_THREAD_CPUTIME_ID), cpuSeconds(CLOCK_PROCESS_CPUTIME_ID)};
  }
  if (scene == game::kRideScene && !firstRideFrame_) firstRideFrame_ = sinceStart;
}

std::string RunStats::report(double gameSeconds, double realSeconds) const {
  double wall = std::chrono::duration<double>(Clock::now() - start_).count();
  double steady = frameSeconds_ - loadSeconds_;
  std::string menu = firstMenuFrame_
                         ? milliseconds(*firstMenuFrame_) +
                               " (processor time by then: " + milliseconds(menuCpu_.mainThread) +
                               " on this thread, " + milliseconds(menuCpu_.process) + " in all)"
                         : "(no menu)";
  std::string loads;
  for (const SceneVisit& v : visits_) {
    loads += loads.empty() ? "" : ", ";
    loads += v.scene >= 0 && v.scene <= game::kRideScene ? kSceneNames[v.scene]
                                                         : std::to_string(v.scene);
    loads += " " + milliseconds(v.load);
    if (v.frames > 0)
      loads += " (then slowest " + milliseconds(v.slowest) + " at frame " +
               std::to_string(v.slowestFrame) + " of " + std::to_string(v.frames) + ")";
  }
  if (firstRideFrame_) loads += "; first ride frame after " + milliseconds(*firstRideFrame_);
  // A copy, because frameQuantile reorders its input and report is const. The second call can work
  // on the order the first one left.
  std::vector<float> ms = steadyMs_;
  const float p50 = frameQuantile(ms, 0.5), p99 = frameQuantile(ms, 0.99);
  char buf[1024];
  std::snprintf(buf, sizeof buf,
                "frames %lld, mean frame %.3f ms, slowest %.3f ms; without scene loads: mean %.3f "
                "ms, p50 %.3f ms, p99 %.3f ms; %.1f s of game time and %.1f s "
                "of frame time in %.2f s of wall time (%.0fx; %.0fx without the %.0f ms of scene "
                "loads); first menu frame after %s; scene loads: %s; peak memory %.1f MiB",
                static_cast<long long>(frames_), frames_ ? 1000.0 * frameSeconds_ / frames_ : 0.0,
                1000.0 * slowest_, ms.empty() ? 0.0 : 1000.0 * steady / double(ms.size()),
                double(p50), double(p99), gameSeconds, realSeconds, wall,
                wall > 0 ? realSeconds / wall : 0.0, steady > 0 ? realSeconds / steady : 0.0,
                1000.0 * loadSeconds_, menu.c_str(), loads.c_str(), peakMemoryMiB());
  return buf;
}

float frameQuantile(std::vector<float>& ms, double q) {
  if (ms.empty()) return 0;
  const double n = static_cast<double>(ms.size());
  // 1-based; the small margin keeps 0.99 * 100 at rank 99 whatever the rounding.
  auto rank = static_cast<size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * n - 1e-9));
  // With 3 values and q = 0.5 the rank is ceil(1.5) = 2, so index 1, the middle one. q = 0 gives
  // rank 0, which is raised to 1 to stay inside the list.
  auto at = ms.begin() + static_cast<std::ptrdiff_t>(std::max<size_t>(rank, 1) - 1);
  // Puts just the wanted element in its sorted place, which costs less than a full sort.
  std::nth_element(ms.begin(), at, ms.end());
  return *at;
}

double peakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

}  // namespace dl
