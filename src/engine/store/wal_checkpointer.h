#pragma once
// Folds the settings store's write-ahead journal back into the database on a thread of its own,
// so the game thread's writes never pay for it (SQLite's automatic checkpoint runs inside the
// commit that crosses its threshold: a hitch of 15 ms or more in a frame). It runs after a burst
// of writes, and a while after the last write of a smaller one; it keeps the journal short, so
// a nearly full disk still has room for the next commits.
//
// The game thread only counts its writes here (an atomic add and, once per burst, a notify).
// The worker has its own connection and checkpoints PASSIVE: it never waits for the writer.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

namespace dl {

class WalCheckpointer {
 public:
  static constexpr int kBurst = 32;  // writes that start a checkpoint at once
  static constexpr std::chrono::milliseconds kQuiet{1500};  // after the last of fewer writes

  explicit WalCheckpointer(std::filesystem::path database);
  ~WalCheckpointer();  // stops the worker (an unfinished checkpoint completes first)
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // One committed write; called by the writer after each commit.
  void wrote();
  // Asks for a checkpoint now (say after a failed write) without waiting for it.
  void request();
  // Blocks until every write counted so far is checkpointed or a checkpoint attempt has failed
  // since; for tests and for the close.
  void drain();
  // Checkpoints completed so far.
  uint64_t checkpoints() const { return checkpoints_.load(); }

 private:
  void run();
  bool checkpoint();

  std::filesystem::path database_;
  std::atomic<uint64_t> written_{0};  // writes counted
  std::atomic<uint64_t> checkpoints_{0};
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  bool requested_ = false, stop_ = false, busy_ = false;
  uint64_t attempted_ = 0;  // writes covered by the last attempt, successful or not
  std::thread worker_;
};

}  // namespace dl
