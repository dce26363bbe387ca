/*
 * Loads folders of level files and reports on them. A file that yields no level leaves its issues
 * behind and the loading goes on with the next. Players' levels are appended to a folder that is
 * already loaded, with numbers of their own and a menu entry for each file, good or bad. The check
 * run loads one folder, prints its issues and a line for each level, and turns the outcome into an
 * exit code.
 */
#include "game/level/level_folder.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>

#include "engine/core/asset_dir.h"
#include "game/level/level_parser.h"
#include "game/state/game_constant.h"

namespace game {

LevelFolder loadLevelFolder(const std::filesystem::path& dir) {
  LevelFolder out;
  // With an error code passed in, a folder that cannot be opened is reported through ec instead of
  // an exception.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    out.issues.push_back({dir.string(), "", 0, 0, "no such folder"});
    return out;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) out.issues.push_back({dir.string(), "", 0, 0, "cannot list the folder: " + ec.message()});
  // A directory lists its files in no fixed order. Sorting keeps the issues in a steady order and
  // settles which of two clashing files is kept.
  std::sort(files.begin(), files.end());
  // A folder that could not be listed has its issue already and is not called empty as well.
  if (files.empty() && !ec)
    out.issues.push_back({dir.string(), "", 0, 0, "no level files (*.json)"});

  // Mode and level number to the file that took them first. If a.json and b.json are both mode 1
  // level 3, a.json stays and b.json is reported and left out.
  std::map<std::pair<int, int>, std::string> seen;
  for (const auto& path : files) {
    LevelResult r = parseLevel(path);
    out.issues.insert(out.issues.end(), r.issues.begin(), r.issues.end());
    if (!r.level) continue;
    auto key = std::make_pair(static_cast<int>(r.level->mode), r.level->level);
    auto [it, fresh] = seen.emplace(key, path.filename().string());
    if (!fresh) {
      out.issues.push_back({path.string(), "/level", 0, 0,
                            "mode " + std::to_string(key.first) + " level " +
                                std::to_string(key.second) + " is already " + it->second});
      continue;
    }
    out.levels.push_back(std::move(*r.level));
  }
  // By mode in the order of the enum, then by number. No two levels share both, so the order is
  // fully settled.
  std::sort(out.levels.begin(), out.levels.end(), [](const LevelFile& a, const LevelFile& b) {
    return std::make_pair(a.mode, a.level) < std::make_pair(b.mode, b.level);
  });
  return out;
}

void addPlayerLevels(LevelFolder& folder, const std::filesystem::path& dir) {
  std::error_code ec;
  // Having no folder of player levels is normal, so unlike loadLevelFolder() this reports nothing.
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  // Moves on only for files that yield a level: if the second of three is broken, the third gets
  // kFirstPlayerLevel + 1. The numbers follow the sorted file names, so a new file can shift those
  // after it.
  int next = GameConstant::kFirstPlayerLevel;
  for (const auto& path : files) {
    PlayerLevelEntry entry;
    entry.fileName = path.filename().string();
    entry.name = entry.fileName;
    LevelResult r = parseLevel(path);
    if (!r.level) {
      // A broken file still gets an entry, with its first issue as the error text and the bare
      // file name in place of the path.
      LevelIssue first =
          r.issues.empty() ? LevelIssue{"", "", 0, 0, "cannot be read"} : r.issues.front();
      first.file = entry.fileName;
      entry.error = formatIssue(first);
      folder.playerLevels.push_back(std::move(entry));
      continue;
    }
    if (!r.level->name.empty()) entry.name = r.level->name;
    entry.mode = static_cast<int>(r.level->mode);
    entry.number = next++;
    entry.sky = r.level->look.sky;
    entry.horizon = r.level->look.ambientEquator;
    if (!r.level->ground.empty()) entry.groundLook = r.level->ground.front().look;
    // The number in the file gives way to the assigned one, so that level and entry agree. This
    // and the copies into the entry must come before the level is moved away.
    r.level->level = entry.number;
    folder.levels.push_back(std::move(*r.level));
    folder.playerLevels.push_back(std::move(entry));
  }
}

LevelIssues checkLevelFolder(const std::filesystem::path& dir) {
  return loadLevelFolder(dir).issues;
}

std::string levelShape(const LevelFile& l) {
  static const char* const kModes[] = {"racing", "mega-ramp", "pro"};
  std::ostringstream out;
  out << kModes[static_cast<int>(l.mode)] << " " << l.level;
  if (!l.name.empty()) out << " \"" << l.name << "\"";
  out << ": ground " << l.ground.size() << ", ramps " << l.ramps.size() << ", doors "
      << l.doors.size() << ", props " << l.props.size() << ", decor " << l.decor.size();
  // The map puts the tags in alphabetical order, so equal levels give equal lines.
  std::map<std::string, int> volumes;
  for (const TriggerVolume& t : l.triggers)
    ++volumes[t.tag];
  // Added only when there are some, so that no tag is listed with a count of 0.
  if (!l.checkpoints.empty()) volumes["CheckPoint"] += static_cast<int>(l.checkpoints.size());
  if (!l.catchZones.empty()) volumes["CatchZone"] += static_cast<int>(l.catchZones.size());
  out << " | volumes:";
  const char* comma = " ";
  for (const auto& [tag, count] : volumes) {
    out << comma << tag << " " << count;
    comma = ", ";
  }
  return out.str();
}

// An empty rideTime skips the autopilot; a ride without a time counts as unfinished. Returns 0
// only when there are no issues and no unfinished rides, otherwise 1.
int runLevelCheck(const std::filesystem::path& dir, std::ostream& out, const RideTimer& rideTime) {
  LevelFolder folder = loadLevelFolder(dir);
  for (const LevelIssue& issue : folder.issues)
    out << formatIssue(issue) << "\n";
  int unfinished = 0;
  for (const LevelFile& level : folder.levels) {
    out << std::filesystem::path(level.file).filename().string() << ": " << levelShape(level);
    if (rideTime) {
      std::optional<double> seconds = rideTime(level);
      if (seconds) {
        char figure[32];
        // One decimal, so 61.26 prints as 61.3, without changing the number format of the caller's
        // stream.
        std::snprintf(figure, sizeof figure, "%.1f", *seconds);
        out << " | autopilot " << figure << " s";
      } else {
        out << " | autopilot did not finish";
        ++unfinished;
      }
    }
    out << "\n";
  }
  out << folder.levels.size() << " level(s) sound, " << folder.issues.size() << " problem(s) in "
      << dir.string() << "\n";
  if (unfinished) out << unfinished << " level(s) the autopilot did not finish\n";
  return folder.issues.empty() && unfinished == 0 ? 0 : 1;
}

std::filesystem::path defaultLevelFolder() {
  return dl::assetDir() / "levels";
}

}  // namespace game
