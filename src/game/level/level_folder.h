#pragma once
// All the level files of a folder: checking them together (each file, plus no two files for the
// same mode and level) and loading the good ones for the ride scene.
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "game/level/level_file.h"
#include "game/level/level_issue.h"

namespace game {

struct LevelFolder {
  std::vector<LevelFile> levels;  // the sound ones, by mode then level number
  LevelIssues issues;             // of every file, in file-name order
};

// Every *.json in `dir` (not its subfolders), in file-name order. A file that repeats the mode
// and level of an earlier one is reported and left out.
LevelFolder loadLevelFolder(const std::filesystem::path& dir);
LevelIssues checkLevelFolder(const std::filesystem::path& dir);

// The level check of the command line: prints each issue on a line of `out` and a summary;
// returns the exit status (0 when every file is sound).
int runLevelCheck(const std::filesystem::path& dir, std::ostream& out);

// The shipped levels: assets/levels of the source tree.
std::filesystem::path defaultLevelFolder();

}  // namespace game
