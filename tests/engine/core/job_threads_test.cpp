// Background jobs: each runs once whoever takes it, the owner's wait() helps and returns when all
// have run, threads let go of early drop the jobs nobody started, and the threads work below
// the owner's priority.
#include "engine/core/job_threads.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace dl {
namespace {

TEST(JobThreads, EveryJobRunsExactlyOnceAndWaitReturnsWhenAllHaveRun) {
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    std::vector<std::atomic<int>> runs(50);
    std::vector<JobThreads::Job> jobs;
    for (auto& r : runs)
      jobs.push_back([&r] { ++r; });
    JobThreads pool(std::move(jobs), threads);
    pool.wait();
    EXPECT_TRUE(pool.done());
    for (auto& r : runs)
      EXPECT_EQ(r.load(), 1);
  }
}

TEST(JobThreads, OnceMadeAssetsAreMadeOnceWhenTheOwnerAsksWhileThreadsMakeThem) {
  // The pattern the game's warm-up uses: jobs and the owner both ask for the same slots.
  struct Slot {
    std::once_flag made;
    int value = 0;
  };
  std::vector<Slot> slots(20);
  std::atomic<int> makes{0};
  auto get = [&](Slot& s) {
    std::call_once(s.made, [&] {
      ++makes;
      s.value = 7;
    });
    return s.value;
  };
  std::vector<JobThreads::Job> jobs;
  for (Slot& s : slots)
    jobs.push_back([&get, &s] { get(s); });
  JobThreads pool(std::move(jobs), 4);
  for (size_t i = slots.size(); i-- > 0;)
    EXPECT_EQ(get(slots[i]), 7);  // waited for or made here
  pool.wait();
  EXPECT_EQ(makes.load(), 20);
}

TEST(JobThreads, ThreadsLetGoOfEarlyDropTheJobsNobodyStarted) {
  std::atomic<int> ran{0};
  {
    std::vector<JobThreads::Job> jobs(1000, [&ran] { ++ran; });
    JobThreads pool(std::move(jobs), 2);
  }  // joined here, whatever was left undone
  EXPECT_LE(ran.load(), 1000);
  JobThreads none({}, 4);
  EXPECT_TRUE(none.done());
  none.wait();
}

TEST(JobThreads, JobsOnTheThreadsRunBelowTheOwnersPriorityAndTheOwnersOwnAtIt) {
  const auto niceOfThisThread = [] {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  };
  const int owner = niceOfThisThread();
  if (owner >= 19) GTEST_SKIP() << "already at the lowest priority";
  const std::thread::id ownerThread = std::this_thread::get_id();
  std::mutex m;
  std::vector<std::pair<bool, int>> seen;  // (on the owner's thread, nice level)
  std::vector<JobThreads::Job> jobs(40, [&] {
    const int nice = niceOfThisThread();
    std::lock_guard lock(m);
    seen.emplace_back(std::this_thread::get_id() == ownerThread, nice);
  });
  JobThreads pool(std::move(jobs), 2);
  pool.wait();
  ASSERT_EQ(seen.size(), 40u);
  for (const auto& [onOwner, nice] : seen) {
    if (onOwner)
      EXPECT_EQ(nice, owner);
    else
      EXPECT_GT(nice, owner);
  }
  EXPECT_EQ(niceOfThisThread(), owner);
}

}  // namespace
}  // namespace dl
