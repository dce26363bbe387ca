/*
 * Picks one candidate folder from the override, the environment or the user database, then turns
 * it into an absolute, normalized path that exists as a directory. Candidates are not tried in
 * turn: once one is chosen, a later failure ends the search with a log line and no result. Length
 * is checked twice, on the path as written and again on its link-free form.
 */
#include "engine/store/data_dir.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/sqlite_prefs.h"

namespace dl {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "dirtline";

}  // namespace

std::optional<fs::path> homeDir() {
  // A relative HOME would put the player's files under whatever folder the game was started in.
  const char* home = std::getenv("HOME");
  if (home && *home && fs::path(home).is_absolute()) return fs::path(home);
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no size, hence the fallback of 16384 bytes. The strings
  // in pw point into this buffer, so it must live until pw_dir has been copied into a path.
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir)
    return fs::path(found->pw_dir);
  return std::nullopt;
}

size_t maxDataDirLength() {
  // The pager wants the database's full path plus "-journal" within the file layer's limit.
  constexpr size_t kJournalSuffix = 8;
  const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  const size_t limit = vfs ? static_cast<size_t>(vfs->mxPathname) : 512;
  // The 1 is the slash between folder and file name. With a limit of 512 and a name of n
  // characters, 503 - n are left for the folder.
  return limit - kJournalSuffix - 1 - std::strlen(kPrefsFileName);
}

namespace {

// One line when `dir` is too long for the store.
bool tooLong(const fs::path& dir, const std::string& source) {
  const size_t length = dir.string().size();
  if (length <= maxDataDirLength()) return false;
  logWarning("data folder: " + dir.string() + " (from " + source +
             ") is too long for the settings store (" + std::to_string(length) +
             " characters, at most " + std::to_string(maxDataDirLength()) + ")");
  return true;
}

}  // namespace

std::optional<fs::path> resolveDataDir(const std::optional<fs::path>& override) {
  fs::path dir;
  std::string source;
  if (override) {
    if (override->empty()) {
      logWarning("data folder: --data-dir was given an empty path");
      return std::nullopt;
    }
    dir = *override;
    source = "--data-dir";
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME");
             xdg && *xdg && fs::path(xdg).is_absolute()) {
    dir = fs::path(xdg) / kAppFolder;
    source = "$XDG_DATA_HOME";
  } else if (auto home = homeDir()) {
    dir = *home / ".local" / "share" / kAppFolder;
    source = "$HOME";
  } else {
    logWarning(
        "data folder: neither XDG_DATA_HOME nor HOME is set and the user has no home folder; "
        "use --data-dir DIR");
    return std::nullopt;
  }

  std::error_code ec;
  fs::path abs = fs::absolute(dir, ec);
  if (ec) {
    logWarning("data folder: cannot resolve " + dir.string() + " (from " + source +
               "): " + ec.message());
    return std::nullopt;
  }
  abs = abs.lexically_normal();
  // The root "/" also has an empty filename, but its parent is itself, so it stays as it is.
  if (abs.has_parent_path() && abs.filename().empty()) abs = abs.parent_path();  // "a/b/" -> "a/b"
  // Refused before anything is created, so an overlong path leaves no new folders behind.
  if (tooLong(abs, source)) return std::nullopt;

  fs::create_directories(abs, ec);
  if (ec) {
    logWarning("data folder: cannot create " + abs.string() + " (from " + source +
               "): " + ec.message());
    return std::nullopt;
  }
  if (!fs::is_directory(abs, ec)) {
    logWarning("data folder: " + abs.string() + " (from " + source + ") is not a folder");
    return std::nullopt;
  }
  // SQLite opens the folder's real path, through any link on the way.
  const fs::path real = fs::canonical(abs, ec);
  // canonical needs an existing path, so this check follows the creation. If it fails, the folder
  // is still accepted on its first length check.
  if (!ec && real != abs && tooLong(real, source + ", through its links")) return std::nullopt;
  return abs;
}

}  // namespace dl
