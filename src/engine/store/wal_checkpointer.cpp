#include "engine/store/wal_checkpointer.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace dl {
namespace {

int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The first column of the first row of constant SQL, as text ("" when there is none).
std::string single(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    if (const unsigned char* t = sqlite3_column_text(s, 0)) out = reinterpret_cast<const char*>(t);
  sqlite3_finalize(s);
  return out;
}

// A commit of this connection's own that changes nothing: it writes the file's version number
// as it is. Made right after a checkpoint that took the whole journal, it is the commit that
// starts the journal over from its start, and so the one that syncs the journal's new header.
bool restartJournal(sqlite3* db) {
  const std::string version = single(db, "PRAGMA user_version");
  if (version.empty() || version.find_first_not_of("-0123456789") != std::string::npos)
    return false;
  const std::string sql = "BEGIN IMMEDIATE; PRAGMA user_version = " + version + "; COMMIT;";
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path database)
    : database_(std::move(database)), worker_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
  sqlite3_close_v2(reader_);
  sqlite3_close_v2(db_);
}

void WalCheckpointer::wrote() {
  lastWrite_.store(nowNs(), std::memory_order_relaxed);
  const uint64_t n = written_.fetch_add(1, std::memory_order_relaxed) + 1;
  if (n % kBurst == 0) wake_.notify_one();  // spurious for the worker at worst: it re-checks
}

void WalCheckpointer::request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

void WalCheckpointer::drain() {
  std::unique_lock lock(mutex_);
  const uint64_t target = written_.load();
  requested_ = true;
  wake_.notify_one();
  idle_.wait(lock, [&] { return stop_ || (!busy_ && !requested_ && attempted_ >= target); });
}

bool WalCheckpointer::waitForPause(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    if (stop_) return false;
    if (requested_ || written_.load() - attempted_ >= static_cast<uint64_t>(kMaxPending))
      return true;
    const auto since = std::chrono::nanoseconds(nowNs() - lastWrite_.load());
    if (since >= kPause) return true;
    wake_.wait_for(lock, kPause - since);
  }
}

void WalCheckpointer::run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    const uint64_t seen = written_.load();
    const bool burst = seen - attempted_ >= static_cast<uint64_t>(kBurst);
    if (!requested_ && !burst) {
      // Wait for a burst, a request, or quiet after a few writes.
      const bool pending = seen != attempted_;
      if (!pending) {
        wake_.wait(lock);
        continue;
      }
      if (wake_.wait_for(lock, kQuiet) == std::cv_status::no_timeout && !stop_) continue;
      if (stop_) break;
      if (written_.load() != seen) continue;  // still writing: wait for quiet again
    } else if (!waitForPause(lock)) {
      break;
    }
    const bool forced = requested_;
    requested_ = false;
    busy_ = true;
    const uint64_t covering = written_.load();
    const bool evenIfWritten =
        forced || covering - attempted_ >= static_cast<uint64_t>(kMaxPending);
    lock.unlock();
    checkpoint(evenIfWritten);
    lock.lock();
    busy_ = false;
    attempted_ = covering;
    idle_.notify_all();
  }
  idle_.notify_all();
}

// The worker's connections, opened once: one checkpoints and starts the journal over, one reads.
bool WalCheckpointer::connect() {
  for (sqlite3** c : {&db_, &reader_}) {
    if (*c) continue;
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(database_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK;
    if (ok) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
      sqlite3_busy_timeout(db, 1000);  // only another process could hold the journal this long
      // NORMAL: its checkpoints sync the journal and the database, a restart the journal's
      // header, and its commit nothing more. Reading the file tells it the file is in WAL mode.
      ok = sqlite3_exec(db, "PRAGMA synchronous = NORMAL; PRAGMA schema_version", nullptr, nullptr,
                        nullptr) == SQLITE_OK;
    }
    if (!ok) {
      sqlite3_close_v2(db);
      return false;
    }
    *c = db;
  }
  return true;
}

bool WalCheckpointer::checkpoint(bool evenIfWritten) {
  if (!connect()) return false;
  // The read holds the journal as it is now: however far the fold below gets, the writer
  // cannot start the journal over while it is open.
  const uint64_t writtenAtFold = written_.load();
  const bool reading =
      sqlite3_exec(reader_, "BEGIN; PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK;
  const bool ok = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                            nullptr) == SQLITE_OK;
  if (!reading) sqlite3_exec(reader_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (ok) checkpoints_.fetch_add(1);
  if (ok && reading && restart(evenIfWritten, writtenAtFold)) restarts_.fetch_add(1);
  if (reading && !sqlite3_get_autocommit(reader_))
    sqlite3_exec(reader_, "COMMIT", nullptr, nullptr, nullptr);
  return ok;
}

// With the gate: lets go of the read and, when the whole journal is in the database, starts it
// over. Only when the writer has written nothing since the fold began (nothing new to fold, so
// the gate is held for the header's sync alone), unless `evenIfWritten`.
bool WalCheckpointer::restart(bool evenIfWritten, uint64_t writtenAtFold) {
  std::unique_lock gate(gate_, std::try_to_lock);
  while (!gate.owns_lock()) {
    // A writer's own checkpoint (the full-disk path) waits for this read to go.
    if (writerCheckpoints_.load() && !sqlite3_get_autocommit(reader_))
      sqlite3_exec(reader_, "COMMIT", nullptr, nullptr, nullptr);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    gate.try_lock();
  }
  const bool wroteSince = written_.load() != writtenAtFold;
  if (!sqlite3_get_autocommit(reader_)) sqlite3_exec(reader_, "COMMIT", nullptr, nullptr, nullptr);
  if (wroteSince && !evenIfWritten) return false;  // not all folded: the writer appends
  int inJournal = 0, folded = 0;
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &inJournal, &folded) !=
          SQLITE_OK ||
      folded < inJournal)
    return false;
  return restartJournal(db_);
}

}  // namespace dl
