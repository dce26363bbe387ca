#pragma once
// Background threads that run a list of jobs once each, in the list's order, so work that a
// later moment needs (a scene's generated textures and sounds) is done while the player looks at
// something else. Jobs are meant to be idempotent makers ("make X unless it is made"): whoever
// needs X first, a thread here or the caller, makes it, and the other waits for it or finds it
// made. Nothing here decides what a job does. The threads run at a lower priority than the
// thread that made them, so the game's own thread keeps its core while they work.
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace dl {

class JobThreads {
 public:
  using Job = std::function<void()>;

  // Starts `threads` threads (at least 1) on `jobs`; with no jobs, none.
  JobThreads(std::vector<Job> jobs, int threads);
  // Jobs not yet started are dropped; those running finish; then the threads are joined.
  ~JobThreads();
  JobThreads(const JobThreads&) = delete;
  JobThreads& operator=(const JobThreads&) = delete;

  // Every job has run to its end (any thread).
  bool done() const { return finished_.load() == jobs_.size(); }
  // Runs the jobs no thread has claimed yet on the calling thread, then waits for the running
  // ones. One thread at a time may call it (the owner's).
  void wait();

 private:
  void work();

  std::vector<Job> jobs_;
  std::atomic<size_t> next_{0};
  std::atomic<size_t> finished_{0};
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
};

}  // namespace dl
