#pragma once
// The player's persistent settings store: a SQLite database file behind the Prefs cache.
//
// - Opening loads every stored value into the cache; reads are served from the cache only.
// - Every write (set or delete) is written through at once as its own committed transaction; the
//   writes of one Prefs::transaction are committed as one SQLite transaction.
//   The journal is WAL with synchronous=NORMAL: a commit has reached the kernel when the write
//   returns, so it survives the process being killed (SIGKILL, crash, abort) and is recovered on
//   the next open. Only an OS crash or power cut can lose the last few commits (never corrupting
//   the file); FULL would add a disk flush to every write on the game thread to cover that too.
// - Commits never checkpoint the journal nor sync anything: a WalCheckpointer thread folds the
//   journal back after a burst of writes (or a quiet moment) and starts it over itself, so a
//   write costs the game thread one small commit that appends to the journal. Only a write that
//   fails for a full disk checkpoints on the spot, to make room, and is tried once more; and
//   the close folds the journal back for the last time.
// - One process at a time (StoreLock): a second copy of the game is refused the file (it keeps
//   its values in memory and inUseBy() names the holder); the program refuses to start then.
// - A damaged or unusable file (not a database, failed integrity check, foreign schema, a
//   directory or other non-file in its place, unreadable) is renamed to
//   `<name>.damaged-<UTC timestamp>` (its -wal/-shm files alongside), one line is logged, and the
//   store starts fresh with every row that could still be read from the damaged copy.
// - A newer layout that keeps our three columns (an extra column or table, a later version) is
//   used in place through those columns: never set aside.
// - When no database can be written (read-only folder, missing folder, read-only file, I/O error)
//   it logs one line and keeps values in memory for the run; saved values that can still be read
//   are loaded first. Nothing here throws or crashes the game.
// - A write that fails mid-run (disk full, another process holding the lock) is logged once,
//   kept in the cache and retried with the next write and at close. What failed is retried in
//   one transaction with the next write, so the writes of one transaction still land together.
//
// Not thread-safe (like Prefs): use one store from one thread. SQL text is constant; keys and
// values are always bound parameters.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/prefs.h"
#include "engine/store/store_lock.h"

namespace dl {

class WalCheckpointer;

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
  bool persistent() const override;
  // Where a damaged database was moved at open, if it was.
  const std::optional<std::filesystem::path>& setAside() const { return setAside_; }
  // Changes not yet saved because writes failed (retried with the next write).
  size_t unsavedCount() const { return unsaved_.size(); }
  // The process holding the file when it was refused to this one (0: not refused).
  pid_t inUseBy() const { return inUseBy_; }
  // Commits made, and journal checkpoints the checkpointer completed.
  uint64_t commitCount() const { return commits_; }
  uint64_t checkpointCount() const;
  // Times the checkpointer started the journal over from its start (so the writer never does).
  uint64_t journalRestartCount() const;
  // Waits for the checkpointer to catch up with every write so far (tests, tools).
  void drainCheckpoints();

 protected:
  void persist(const Changes& changes) override;

 private:
  struct Db;
  void open(std::chrono::milliseconds busyTimeout);
  void replaceDamaged(const std::string& reason, std::chrono::milliseconds busyTimeout);
  void readWhatCan(const std::string& reason, bool exists, std::chrono::milliseconds busyTimeout);
  int step(const std::string& key, const std::optional<Value>& value);  // one upsert or delete
  bool commit(const Changes& changes);  // one transaction; false leaves the file as it was
  void flush();                         // commits unsaved_ (logs the first failure and recovery)
  bool makeRoom();  // checkpoints and truncates the journal on the game thread (failure path)
  void startCheckpointer();
  size_t salvage(const std::filesystem::path& damaged);  // rows copied into the fresh file

  std::filesystem::path file_;
  std::optional<StoreLock> lock_;
  pid_t inUseBy_ = 0;
  std::unique_ptr<Db> db_;  // empty: memory only
  std::unique_ptr<WalCheckpointer> checkpointer_;
  uint64_t commits_ = 0;
  std::optional<std::filesystem::path> setAside_;
  Changes unsaved_;  // changes not yet in the file, stored together with the next commit
  std::string lastError_;
  bool failing_ = false;  // a write failed and none has succeeded since (logged once)
};

// The database file name inside the player's data folder.
inline constexpr const char* kPrefsFileName = "prefs.sqlite3";

// The player's settings: a SqlitePrefs on dataDir/prefs.sqlite3 (see data_dir.h for the folder).
std::unique_ptr<Prefs> openPlayerPrefs(const std::filesystem::path& dataDir);

}  // namespace dl
