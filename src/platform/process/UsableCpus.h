#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How many CPUs the process may keep busy: those of its affinity mask, fewer when its control
// group's CPU quota (cgroup v2 "cpu.max", on the group or one above it) allows less; at least 1.
// Counts of worker threads come from here rather than from the machine's CPUs, which a container,
// `taskset` or a quota may deny.
unsigned usableCpuCount();

// The same from its parts: the CPUs of the affinity mask (0 when unknown) and the quota.
unsigned usableCpuCount(unsigned affinityCpus, std::optional<unsigned> quotaCpus);

// The whole CPUs a "cpu.max" text allows, rounded up ("150000 100000" gives 2); none for "max" or
// a text that cannot be read.
std::optional<unsigned> cpuMaxQuota(std::string_view cpuMax);

// The smallest quota of the process's group and the groups above it, from the text of
// "/proc/self/cgroup" and the folder the v2 hierarchy is mounted on.
std::optional<unsigned> cgroupCpuQuota(std::string_view procSelfCgroup, const std::string& hierarchy);

} // namespace platform
