/*
 * Keeps the best time and the most stars of a level in the settings store, one integer per key.
 * Times are whole hundredths of a second, so they compare exactly. recordFinish reads the old best
 * before it writes, which lets its result report both.
 */
#include "game/gameplay/best_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

std::string bestTimeKey(int mode, int level, int bike) {
  return "BEST_TIME_" + std::to_string(mode) + "_" + std::to_string(level) + "_" +
         std::to_string(bike);
}

int toHundredths(double seconds) {
  // Written as a negated test so that NaN gives 0 too.
  if (!(seconds > 0)) return 0;
  // 41.237 s gives 4124; the cap comes before the cast to int, where a larger value would not fit.
  return static_cast<int>(std::min(std::llround(seconds * 100.0), 2147483647ll));
}

std::string hundredthsFigure(int hundredths) {
  const int h = std::max(hundredths, 0);
  char text[32];
  // 12345 gives 2 minutes, 123 % 60 = 3 seconds and 45 hundredths: "2:03.45".
  std::snprintf(text, sizeof text, "%d:%02d.%02d", h / 6000, h / 100 % 60, h % 100);
  return text;
}

std::optional<int> storedBest(const dl::Prefs& prefs, int mode, int level, int bike) {
  // A time of 0 or less (never written by a ride) reads as none; a pro ride may end on 0 left,
  // which is then no record worth keeping.
  const int v = prefs.getInt(bestTimeKey(mode, level, bike), 0);
  if (v <= 0) return std::nullopt;
  return v;
}

FinishRecord recordFinish(dl::Prefs& prefs, int mode, int level, int bike, int time) {
  FinishRecord r;
  r.time = time;
  r.previous = storedBest(prefs, mode, level, bike);
  if (time <= 0) return r;
  // A tie is no new best. Against a stored 4210, a time of 4200 wins in racing and loses in mode
  // 2.
  r.newBest = !r.previous || (moreIsBetter(mode) ? time > *r.previous : time < *r.previous);
  if (r.newBest) prefs.setInt(bestTimeKey(mode, level, bike), time);
  return r;
}

std::optional<int> bestOverBikes(const dl::Prefs& prefs, int mode, int level, int bikes) {
  std::optional<int> best;
  for (int b = 0; b < bikes; ++b)
    if (auto t = storedBest(prefs, mode, level, b))
      if (!best || (moreIsBetter(mode) ? *t > *best : *t < *best)) best = t;
  return best;
}

std::string starsKey(int mode, int level) {
  return "LEVEL_STARS_" + std::to_string(mode) + "_" + std::to_string(level);
}

int storedStars(const dl::Prefs& prefs, int mode, int level) {
  return std::clamp(prefs.getInt(starsKey(mode, level), 0), 0, 3);
}

void recordStars(dl::Prefs& prefs, int mode, int level, int earned) {
  earned = std::clamp(earned, 0, 3);
  if (earned > storedStars(prefs, mode, level)) prefs.setInt(starsKey(mode, level), earned);
}

}  // namespace game
