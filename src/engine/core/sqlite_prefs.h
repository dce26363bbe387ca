#pragma once
// The player's persistent settings store: a SQLite database file behind the Prefs cache.
//
// - Opening loads every stored value into the cache; reads are served from the cache only.
// - Every write (set or delete) is written through at once as its own committed transaction.
//   The journal is WAL with synchronous=NORMAL: a commit has reached the kernel when the write
//   returns, so it survives the process being killed (SIGKILL, crash, abort) and is recovered on
//   the next open. Only an OS crash or power cut can lose the last few commits (never corrupting
//   the file); FULL would add a disk flush to every write on the game thread to cover that too.
// - A damaged or unusable file (not a database, failed integrity check, foreign schema, a
//   directory or other non-file in its place, unreadable) is renamed to
//   `<name>.damaged-<UTC timestamp>` (its -wal/-shm files alongside), one line is logged, and the
//   store starts fresh with defaults.
// - When no database can be written (read-only folder, missing folder, read-only file, I/O error)
//   it logs one line and keeps values in memory for the run; saved values that can still be read
//   are loaded first. Nothing here throws or crashes the game.
// - A write that fails mid-run (disk full, another process holding the lock) is logged once,
//   kept in the cache and retried with the next write and at close.
//
// Not thread-safe (like Prefs): use one store from one thread. SQL text is constant; keys and
// values are always bound parameters.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/prefs.h"

namespace dl {

class SqlitePrefs final : public Prefs {
 public:
  // How long a write waits for another connection (say a second copy of the game) to release
  // the database before it counts as failed.
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{500};

  explicit SqlitePrefs(std::filesystem::path file,
                       std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // False when values are only kept in memory for this run.
  bool persistent() const;
  // Where a damaged database was moved at open, if it was.
  const std::optional<std::filesystem::path>& setAside() const { return setAside_; }
  // Changes not yet saved because writes failed (retried with the next write).
  size_t unsavedCount() const { return unsaved_.size(); }

 protected:
  void persist(const std::string& key, const Value& value) override;
  void erase(const std::string& key) override;

 private:
  struct Db;
  void open(std::chrono::milliseconds busyTimeout);
  bool save(const std::string& key);  // writes the cached value of key, or deletes it if absent
  void saved(const std::string& key, bool ok);
  void retryUnsaved();

  std::filesystem::path file_;
  std::unique_ptr<Db> db_;  // empty: memory only
  std::optional<std::filesystem::path> setAside_;
  std::set<std::string> unsaved_;
  std::string lastError_;
  bool failing_ = false;  // a write failed and none has succeeded since (logged once)
};

// The database file name inside the player's data folder.
inline constexpr const char* kPrefsFileName = "prefs.sqlite3";

// The player's settings: a SqlitePrefs on dataDir/prefs.sqlite3 (see data_dir.h for the folder).
std::unique_ptr<Prefs> openPlayerPrefs(const std::filesystem::path& dataDir);

}  // namespace dl
