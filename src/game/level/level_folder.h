#pragma once
// All the level files of a folder: checking them together (each file, plus no two files for the
// same mode and level) and loading the good ones for the ride scene.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/level/level_file.h"
#include "game/level/level_issue.h"

namespace game {

// A file of the player's own levels folder as the level lists show it: a sound file rides as
// level `number` of its mode; a bad one is listed with its first problem.
struct PlayerLevelEntry {
  std::string fileName;
  std::string name;   // the level's own name; the file name when it has none
  int mode = -1;      // of a sound file; -1 for a bad one
  int number = 0;     // kFirstPlayerLevel and on, across all modes
  std::string error;  // the first problem of a bad file; empty for a sound one
  // What its card's picture is drawn from: the top of the sky, the haze at the horizon and the
  // look of the first stretch of ground.
  dl::Color sky{0.35f, 0.55f, 0.85f, 1};
  dl::Color horizon{0.5f, 0.5f, 0.5f, 1};
  std::string groundLook = "dirt";
};

struct LevelFolder {
  std::vector<LevelFile> levels;               // the sound ones, by mode then level number
  LevelIssues issues;                          // of every file, in file-name order
  std::vector<PlayerLevelEntry> playerLevels;  // in file-name order
};

// Every *.json in `dir` (not its subfolders), in file-name order. A file that repeats the mode
// and level of an earlier one is reported and left out.
LevelFolder loadLevelFolder(const std::filesystem::path& dir);
LevelIssues checkLevelFolder(const std::filesystem::path& dir);

// Adds the player's own level files of `dir` (a missing folder adds nothing): each sound one
// joins `folder.levels` under a number of its own from kFirstPlayerLevel on, so that it never
// takes the place of a shipped level whatever its file name or level number. Its problems stay
// out of `folder.issues`, which judge the shipped levels.
void addPlayerLevels(LevelFolder& folder, const std::filesystem::path& dir);

// A level's shape in one line: its mode and number, and how many of each kind of piece and of
// volume it holds ("ground 24, ramps 6, ... | volumes: FinishTrigger 1, NosPickUp 3, ...").
std::string levelShape(const LevelFile& level);

// The autopilot's riding time of a level (s), or nothing when it did not finish.
using RideTimer = std::function<std::optional<double>(const LevelFile&)>;

// The level check of the command line: prints each issue on a line of `out`, then each sound
// level's shape with the autopilot's riding time when `rideTime` is given, and a summary;
// returns the exit status (0 when every file is sound and every timed ride finished).
int runLevelCheck(const std::filesystem::path& dir, std::ostream& out,
                  const RideTimer& rideTime = {});

// The shipped levels: assets/levels of the source tree.
std::filesystem::path defaultLevelFolder();

}  // namespace game
