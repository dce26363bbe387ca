#pragma once
// Folds the settings store's write-ahead journal back into the database on a thread of its own,
// and starts the journal over from there, so the game thread's writes only ever append to it.
// SQLite's automatic checkpoint runs inside the commit that crosses its threshold (a hitch of
// 15 ms or more in a frame), and the first commit after a checkpoint that took the whole journal
// starts it over and syncs its new header to the disk first (3 to 7 ms). Here both are the
// worker's: it checkpoints, and when the whole journal is in the database it commits a write of
// its own (the file's version number, unchanged), the commit that starts the journal over and
// syncs its header. Every fsync and fdatasync of the store is then the worker's; the game
// thread's commits append.
//
// The writer must never be the one to start the journal over, so:
// - while the worker folds the journal back it keeps a read of its own open on the journal as
//   it was (SQLite starts a journal over only when no reader needs any of it), and
// - it lets go of that read and starts the journal over holding the write gate, which the
//   writer takes around each commit. That holds one header sync, and the worker takes it only
//   when the writer has written nothing since the fold began (then nothing new needs folding):
//   right after a burst of writes, once the writer pauses, a frame before its next write.
//   If the writer did write meanwhile, the journal is not all folded and the writer cannot start
//   it over; the worker tries again with the next burst or quiet spell.
//
// It runs after a burst of writes, once the writer pauses, and a while after the last write of a
// smaller one; it keeps the journal short, so a nearly full disk still has room for the next
// commits. The game thread only counts its writes here (an atomic add, a clock reading and, once
// per burst, a notify) and takes the uncontended gate.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace dl {

class WalCheckpointer {
 public:
  static constexpr int kBurst = 32;  // writes that start a checkpoint once the writer pauses
  static constexpr int kMaxPending = 8 * kBurst;  // ... or at once, however busy the writer is
  static constexpr std::chrono::milliseconds kPause{1};     // the writer's pause waited for
  static constexpr std::chrono::milliseconds kQuiet{1500};  // after the last of fewer writes

  explicit WalCheckpointer(std::filesystem::path database);
  ~WalCheckpointer();  // stops the worker (an unfinished checkpoint completes first)
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Held by the writer around each commit, and by the worker while it works on the journal.
  std::mutex& gate() { return gate_; }
  // One committed write; called by the writer after each commit.
  void wrote();
  // Set by the writer (holding the gate) around a checkpoint of its own (the full-disk path),
  // which needs the worker's read of the journal gone.
  void writerCheckpoints(bool on) { writerCheckpoints_.store(on); }
  // Asks for a checkpoint now (say after a failed write, or to start a fresh journal at open)
  // without waiting for it.
  void request();
  // Blocks until every write counted so far is checkpointed or a checkpoint attempt has failed
  // since; for tests and for the close.
  void drain();
  // Checkpoints completed so far, and how many of them started the journal over.
  uint64_t checkpoints() const { return checkpoints_.load(); }
  uint64_t restarts() const { return restarts_.load(); }

 private:
  void run();
  bool waitForPause(std::unique_lock<std::mutex>& lock);  // false: stopping
  bool connect();
  bool checkpoint(bool evenIfWritten);
  bool restart(bool evenIfWritten, uint64_t writtenAtFold);

  std::filesystem::path database_;
  std::mutex gate_;
  std::atomic<uint64_t> written_{0};   // writes counted
  std::atomic<int64_t> lastWrite_{0};  // steady clock, ns
  std::atomic<uint64_t> checkpoints_{0}, restarts_{0};
  std::atomic<bool> writerCheckpoints_{false};
  sqlite3* db_ = nullptr;      // the worker's connection: checkpoints and restarts
  sqlite3* reader_ = nullptr;  // its read of the journal while folding it back
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  bool requested_ = false, stop_ = false, busy_ = false;
  uint64_t attempted_ = 0;  // writes covered by the last attempt, successful or not
  std::thread worker_;
};

}  // namespace dl
