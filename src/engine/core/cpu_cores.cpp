/*
 * Works out a core count from two limits, the CPU affinity mask and the cgroup quota, and takes
 * the smaller. The quota search reads the process's cgroup paths, tries each folder from there up
 * to the root, and passes what it finds to coresOfCpuQuota as text. Files that cannot be read
 * simply add no limit.
 */
#include "engine/core/cpu_cores.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace dl {
namespace {

int affinityCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::optional<long> readNumber(const std::string& file) {
  std::ifstream in(file);
  long n = 0;
  if (in >> n) return n;
  return std::nullopt;
}

// The quota set on one cgroup folder: cgroup v2's cpu.max, or v1's cfs quota and period.
std::optional<int> quotaIn(const std::string& folder) {
  std::ifstream in(folder + "/cpu.max");
  std::string line;
  // A readable cpu.max settles the matter even when it says "max"; the v1 files are tried only
  // without it.
  if (in && std::getline(in, line)) return coresOfCpuQuota(line);
  const std::optional<long> quota = readNumber(folder + "/cpu.cfs_quota_us");
  const std::optional<long> period = readNumber(folder + "/cpu.cfs_period_us");
  if (!quota || !period) return std::nullopt;
  // Written in the v2 form so that one parser serves both; v1's quota of -1, meaning no limit, is
  // turned away there as not positive.
  return coresOfCpuQuota(std::to_string(*quota) + " " + std::to_string(*period));
}

// The tightest quota on the process's cgroups and the folders above them, up to each
// hierarchy's root (inside a container, the container's own).
std::optional<int> quotaCores() {
  std::vector<std::pair<std::string, std::string>> places;  // (hierarchy root, cgroup path)
  std::ifstream in("/proc/self/cgroup");
  for (std::string line; std::getline(in, line);) {
    // Each line reads id:controllers:path, and v2 leaves the controllers empty, as in "0::/app".
    const size_t a = line.find(':'), b = line.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    const std::string controllers = line.substr(a + 1, b - a - 1);
    const std::string path = line.substr(b + 1);
    if (controllers.empty()) {
      places.emplace_back("/sys/fs/cgroup", path);
      places.emplace_back("/sys/fs/cgroup/unified", path);
    } else if (("," + controllers + ",").find(",cpu,") != std::string::npos) {
      places.emplace_back("/sys/fs/cgroup/" + controllers, path);
      places.emplace_back("/sys/fs/cgroup/cpu", path);
    }
  }
  std::optional<int> tightest;
  for (const auto& [root, path] : places) {
    // From /a/b this tries /a/b, /a and then the root, since a limit on a parent folder binds its
    // children too.
    for (std::string p = path;;) {
      if (std::optional<int> n = quotaIn(root + (p == "/" ? "" : p)))
        tightest = tightest ? std::min(*tightest, *n) : *n;
      const size_t slash = p.rfind('/');
      if (p.empty() || p == "/" || slash == std::string::npos) break;
      p = slash == 0 ? "/" : p.substr(0, slash);
    }
  }
  return tightest;
}

}  // namespace

std::optional<int> coresOfCpuQuota(std::string_view cpuMax) {
  const size_t space = cpuMax.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view quota = cpuMax.substr(0, space);
  std::string_view period = cpuMax.substr(space + 1);
  while (!period.empty() && (period.back() == '\n' || period.back() == ' '))
    period.remove_suffix(1);
  long q = 0, p = 0;
  if (std::from_chars(quota.data(), quota.data() + quota.size(), q).ec != std::errc{} ||
      std::from_chars(period.data(), period.data() + period.size(), p).ec != std::errc{} ||
      q <= 0 || p <= 0)
    return std::nullopt;  // "max", or not a quota
  // A quota of 150000 in a period of 100000 is 1.5 cores and gives 2; 50000 gives 1.
  return std::max(1, static_cast<int>(std::ceil(static_cast<double>(q) / static_cast<double>(p))));
}

int usableCores() {
  const int cores = affinityCores();
  const std::optional<int> quota = quotaCores();
  // With 8 cores in the mask, a quota of 2 gives 2 and a quota of 16 gives 8.
  return quota ? std::clamp(*quota, 1, cores) : cores;
}

}  // namespace dl
