#pragma once
// The player's data folder (settings database, analytics log).
#include <cstddef>
#include <filesystem>
#include <optional>

namespace dl {

// The player's home folder: $HOME when it is an absolute path, else the user database's (a
// player started without HOME, or with a relative one). Nothing when neither gives one.
std::optional<std::filesystem::path> homeDir();

// The longest data folder path that can hold the settings store: SQLite refuses a database whose
// full path leaves no room for its journal's name within its limit of path length.
size_t maxDataDirLength();

// Resolves and creates (with its parents) the player's data folder:
//   1. `override` (the program's --data-dir DIR) when given, made absolute against the cwd;
//   2. else $XDG_DATA_HOME/dirtline, when XDG_DATA_HOME is set to an absolute path (the XDG
//      base directory rules ignore empty and relative values);
//   3. else $HOME/.local/share/dirtline (see homeDir).
// A folder whose path, as given or with its links resolved, is longer than maxDataDirLength()
// is refused: the store could not keep anything there.
// Returns the absolute folder, or nothing after one log line saying what failed and why.
std::optional<std::filesystem::path> resolveDataDir(
    const std::optional<std::filesystem::path>& override = std::nullopt);

}  // namespace dl
