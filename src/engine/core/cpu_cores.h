#pragma once
// How many cores this process may really run on: the CPUs in its affinity mask (what `taskset`
// or a container's cpuset leaves it), capped by a cgroup CPU quota (a container's `--cpus`).
// std::thread::hardware_concurrency() reports the machine's cores whatever the process may use,
// so threads sized by it fight over the few cores the process has.
#include <optional>
#include <string_view>

namespace dl {

// At least 1.
int usableCores();

// The cores a cgroup v2 `cpu.max` line allows ("QUOTA PERIOD", in microseconds; "max PERIOD"
// for no limit), rounded up; nothing for no limit or an unreadable line.
std::optional<int> coresOfCpuQuota(std::string_view cpuMax);

}  // namespace dl
