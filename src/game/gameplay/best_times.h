#pragma once
// Best times: the riding time of every finished ride, kept per mode, level and bike in the
// settings store. Racing and mega-ramp rides keep their fastest riding time; pro rides, which
// run against a clock, keep the most time left on it.
#include <optional>
#include <string>

#include "engine/core/prefs.h"

namespace game {

// The store's key of a best time: "BEST_TIME_<mode>_<level>_<bike>", in hundredths of a second.
std::string bestTimeKey(int mode, int level, int bike);

// Seconds to whole hundredths (rounded to the nearest, never below 0).
int toHundredths(double seconds);

// "1:09.72": minutes, seconds and hundredths.
std::string hundredthsFigure(int hundredths);

// Pro mode counts the time left (more is better); the other modes the riding time.
inline bool moreIsBetter(int mode) {
  return mode == 2;
}

struct FinishRecord {
  int time = 0;                 // hundredths: this ride's riding time (pro: time left)
  std::optional<int> previous;  // the best before this ride
  bool newBest = false;         // this ride beat it (or is the first)
  int best() const { return newBest || !previous ? time : *previous; }
};

// Stores `time` as the best of (mode, level, bike) when it beats the stored one.
FinishRecord recordFinish(dl::Prefs& prefs, int mode, int level, int bike, int time);

std::optional<int> storedBest(const dl::Prefs& prefs, int mode, int level, int bike);
// The best of a level over bikes 0 .. bikes - 1.
std::optional<int> bestOverBikes(const dl::Prefs& prefs, int mode, int level, int bikes);

// The most stars a finish of the level has earned, 0 to 3, under "LEVEL_STARS_<mode>_<level>".
std::string starsKey(int mode, int level);
int storedStars(const dl::Prefs& prefs, int mode, int level);
// Keeps `earned` when it is more than the stored count.
void recordStars(dl::Prefs& prefs, int mode, int level, int earned);

}  // namespace game
