/*
 * Checks a requested run against the levels that were loaded, before anything starts. An empty
 * list stops every run; after that only a requested ride is looked up, by mode and number
 * together.
 */
#include "app/run_checks.h"

#include <cstdio>
#include <string>

namespace dl {

std::optional<int> refuseUnplayableRun(const AppOptions& o, const game::LevelFolder& folder) {
  const std::string dir = o.levelsDir.empty() ? "the shipped levels" : o.levelsDir;
  if (folder.levels.empty()) {
    std::fprintf(stderr, "dirtline: no sound level file in %s (see dirtline check-levels)\n",
                 dir.c_str());
    return 2;
  }
  if (!o.rideMode) return std::nullopt;
  const int mode = *o.rideMode;
  // The pro mode rides its one level whatever the number; the others ride the level numbered.
  const int number = mode == 2 ? 1 : o.rideLevel;
  // Gathers the levels this mode does have while searching, so the refusal can list them, as in
  // "1, 2, 5".
  std::string numbers;
  for (const game::LevelFile& l : folder.levels) {
    if (static_cast<int>(l.mode) != mode) continue;
    if (l.level == number) return std::nullopt;
    numbers += (numbers.empty() ? "" : ", ") + std::to_string(l.level);
  }
  // Prints the level as typed: mode 2 with level 5 is looked up as level 1 but reported as 5.
  std::fprintf(stderr, "dirtline: --ride %d %d: there is no such level in %s (mode %d has: %s)\n",
               mode, o.rideLevel, dir.c_str(), mode, numbers.empty() ? "none" : numbers.c_str());
  return 2;
}

}  // namespace dl
