#include "engine/core/job_threads.h"

#include <algorithm>

namespace dl {

JobThreads::JobThreads(std::vector<Job> jobs, int threads) : jobs_(std::move(jobs)) {
  if (jobs_.empty()) return;
  const int count = std::clamp(threads, 1, static_cast<int>(jobs_.size()));
  for (int i = 0; i < count; ++i)
    threads_.emplace_back([this] { work(); });
}

JobThreads::~JobThreads() {
  stopping_ = true;
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

void JobThreads::work() {
  while (!stopping_) {
    const size_t index = next_.fetch_add(1);
    if (index >= jobs_.size()) return;
    jobs_[index]();
    ++finished_;
  }
}

void JobThreads::wait() {
  // The caller helps: it takes jobs no thread has claimed, then waits for the running ones.
  work();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

}  // namespace dl
