// The cores the process may use: the affinity mask (taskset) counts, and a cgroup quota line is
// read as whole cores, rounded up.
#include "engine/core/cpu_cores.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace dl {
namespace {

TEST(CpuCores, QuotaLinesGiveWholeCoresAndNoLimitGivesNothing) {
  struct Case {
    const char* line;
    std::optional<int> cores;
  };
  for (const Case& c :
       {Case{"200000 100000", 2}, Case{"150000 100000\n", 2}, Case{"50000 100000", 1},
        Case{"100000 100000", 1}, Case{"max 100000", {}}, Case{"-1 100000", {}},
        Case{"0 100000", {}}, Case{"", {}}, Case{"garbage", {}}, Case{"100000 0", {}}}) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(coresOfCpuQuota(c.line), c.cores);
  }
}

TEST(CpuCores, ACallerPinnedToOneCpuMayUseOneCore) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  const int allowed = CPU_COUNT(&before);
  EXPECT_GE(usableCores(), 1);
  EXPECT_LE(usableCores(), allowed);
  int first = 0;
  while (!CPU_ISSET(first, &before))
    ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(usableCores(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

}  // namespace
}  // namespace dl
