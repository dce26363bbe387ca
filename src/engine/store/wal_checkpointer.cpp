#include "engine/store/wal_checkpointer.h"

#include <sqlite3.h>

namespace dl {

WalCheckpointer::WalCheckpointer(std::filesystem::path database)
    : database_(std::move(database)), worker_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void WalCheckpointer::wrote() {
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
    }
    requested_ = false;
    busy_ = true;
    const uint64_t covering = written_.load();
    lock.unlock();
    checkpoint();
    lock.lock();
    busy_ = false;
    attempted_ = covering;
    idle_.notify_all();
  }
  idle_.notify_all();
}

bool WalCheckpointer::checkpoint() {
  sqlite3* db = nullptr;
  // A connection per checkpoint: they are rare, and nothing is held open between them.
  bool ok = sqlite3_open_v2(database_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // A connection only knows the file is in WAL mode once it has read it.
    ok = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
             SQLITE_OK;
  }
  sqlite3_close_v2(db);
  if (ok) checkpoints_.fetch_add(1);
  return ok;
}

}  // namespace dl
