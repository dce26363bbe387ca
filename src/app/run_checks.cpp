/*
 * Decides before a run starts whether it has a level to ride, and words the menu's warning about
 * unsaved progress. Both functions only read what they are given; the refusal is logged here, and
 * the caller acts on the returned status.
 */
#include "app/run_checks.h"

#include <string>

#include "engine/core/log.h"

namespace dl {

std::optional<int> refuseUnplayableRun(const AppOptions& o, const game::LevelFolder& folder) {
  const std::string dir = o.levelsDir.empty() ? "the shipped levels" : o.levelsDir;
  if (folder.levels.empty()) {
    logError("dirtline: no sound level file in " + dir + " (see dirtline check-levels)");
    return 2;
  }
  if (!o.rideMode) return std::nullopt;
  const int mode = *o.rideMode;
  // The pro mode rides its one level whatever the number; the others ride the level numbered.
  const int number = mode == 2 ? 1 : o.rideLevel;
  // Gathered only for the message: with levels 1, 2 and 4 and a request for 3, it ends as "1, 2,
  // 4".
  std::string numbers;
  for (const game::LevelFile& l : folder.levels) {
    if (static_cast<int>(l.mode) != mode) continue;
    if (l.level == number) return std::nullopt;
    numbers += (numbers.empty() ? "" : ", ") + std::to_string(l.level);
  }
  // Names the level as it was asked for, not the 1 that mode 2 looks up.
  logError("dirtline: --ride " + std::to_string(mode) + " " + std::to_string(o.rideLevel) +
           ": there is no such level in " + dir + " (mode " + std::to_string(mode) +
           " has: " + (numbers.empty() ? "none" : numbers) + ")");
  return 2;
}

std::string progressNote(const AppOptions& o, const Prefs& prefs) {
  if (o.headless || prefs.persistent()) return "";
  return "PROGRESS IS NOT BEING SAVED THIS RUN - THE LOG SAYS WHY";
}

}  // namespace dl
