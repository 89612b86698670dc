/*
 * Works out how many CPUs the process may use from two kernel sources: its affinity mask and the
 * cpu.max quotas of its cgroup v2 group. The usableCpuCount without arguments finds the mounted
 * hierarchy, reads the process's group, takes the smallest quota on the way up and joins it with
 * the mask. A source that cannot be read yields empty text, zero or no value, and the count goes
 * on with what is left.
 */
#include "platform/process/UsableCpus.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sched.h>
#include <sstream>

namespace platform {
namespace {

std::string fileText(const std::string& path)
{
    // A file that cannot be opened gives empty text, which the parsers below turn into no value.
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

unsigned affinityCpuCount()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    // Zero stands for unknown; the call fails, for one, when the kernel's mask is larger than
    // cpu_set_t.
    if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0)
        return 0;
    return static_cast<unsigned>(CPU_COUNT(&cpus));
}

std::optional<unsigned long long> number(std::string_view text)
{
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits, so "max" and "100x" both give none.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The v2 group's path: the line "0::/path" (v1 controllers have lines of their own).
std::optional<std::string> unifiedGroup(std::string_view procSelfCgroup)
{
    std::istringstream lines{std::string(procSelfCgroup)};
    for (std::string line; std::getline(lines, line);) {
        // Dropping three characters keeps the slash: "0::/a/b" gives "/a/b".
        if (line.starts_with("0::/"))
            return line.substr(3);
    }
    return std::nullopt;
}

// Where the v2 hierarchy is mounted: "/sys/fs/cgroup" alone, or beside the v1 controllers.
std::optional<std::string> unifiedHierarchy()
{
    std::ifstream mounts("/proc/self/mounts");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string device;
        std::string folder;
        std::string type;
        if (fields >> device >> folder >> type && type == "cgroup2")
            return folder;
    }
    return std::nullopt;
}

} // namespace

std::optional<unsigned> cpuMaxQuota(std::string_view cpuMax)
{
    while (!cpuMax.empty() && (cpuMax.back() == '\n' || cpuMax.back() == ' '))
        cpuMax.remove_suffix(1);
    const std::size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::optional<unsigned long long> quota = number(cpuMax.substr(0, space));
    const std::optional<unsigned long long> period = number(cpuMax.substr(space + 1));
    if (!quota || !period || *quota == 0 || *period == 0)
        return std::nullopt;
    // Adding period - 1 rounds up, so a quota of 50000 per 100000 gives 149999 / 100000 = 1 rather
    // than 0.
    return static_cast<unsigned>((*quota + *period - 1) / *period);
}

std::optional<unsigned> cgroupCpuQuota(std::string_view procSelfCgroup, const std::string& hierarchy)
{
    std::optional<std::string> group = unifiedGroup(procSelfCgroup);
    std::optional<unsigned> smallest;
    // Climbs towards the root: "/a/b" is read, then "/a", then the empty path ends the loop. The
    // path starts with a slash, so rfind finds one on each pass.
    while (group && !group->empty()) {
        if (std::optional<unsigned> quota = cpuMaxQuota(fileText(hierarchy + *group + "/cpu.max")))
            smallest = std::min(smallest.value_or(*quota), *quota);
        group->erase(group->rfind('/'));
    }
    return smallest;
}

unsigned usableCpuCount(unsigned affinityCpus, std::optional<unsigned> quotaCpus)
{
    // With an unknown mask the quota alone decides; with neither known the answer is 1.
    unsigned count = affinityCpus != 0 ? affinityCpus : quotaCpus.value_or(1);
    if (quotaCpus)
        count = std::min(count, *quotaCpus);
    return std::max(1u, count);
}

unsigned usableCpuCount()
{
    const std::optional<std::string> hierarchy = unifiedHierarchy();
    const std::optional<unsigned> quota =
        hierarchy ? cgroupCpuQuota(fileText("/proc/self/cgroup"), *hierarchy) : std::nullopt;
    return usableCpuCount(affinityCpuCount(), quota);
}

} // namespace platform
