#include "engine/core/job_threads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace dl {

namespace {

// Nice levels above the owner's: a thread at +10 gets about a tenth of a core shared with one at
// the owner's level, and all of a core nobody else wants.
constexpr int kBackgroundNice = 10;

// Linux keeps a nice level per thread; this lowers the calling thread's alone.
void lowerThisThread() {
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, tid);
  if (errno == 0) setpriority(PRIO_PROCESS, tid, std::min(now + kBackgroundNice, 19));
}

}  // namespace

JobThreads::JobThreads(std::vector<Job> jobs, int threads) : jobs_(std::move(jobs)) {
  if (jobs_.empty()) return;
  const int count = std::clamp(threads, 1, static_cast<int>(jobs_.size()));
  for (int i = 0; i < count; ++i)
    threads_.emplace_back([this] {
      lowerThisThread();
      work();
    });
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
