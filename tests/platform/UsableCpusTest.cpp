/*
 * Checks how the number of usable CPUs follows from two limits, the process's affinity mask and
 * the quota of its control group. The first three tests pass texts, plain numbers and a folder
 * tree in a temporary home to the functions, so their results do not depend on the machine. The
 * last test asks for the real count in forked children whose affinity was narrowed first.
 */
#include "platform/process/UsableCpus.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

TEST(UsableCpusTest, QuotaOfCpuMaxTexts)
{
    // The quota is the first number divided by the second, rounded up: 150000 / 100000 gives 2 and
    // 50000 / 100000 gives 1. "max", an empty text, trailing letters and a zero in either place
    // all mean no quota.
    const struct {
        const char* text;
        std::optional<unsigned> cpus;
    } cases[] = {
        {"max 100000\n", std::nullopt}, {"100000 100000\n", 1u},    {"150000 100000\n", 2u}, {"50000 100000", 1u},
        {"800000 100000\n", 8u},        {"", std::nullopt},         {"max", std::nullopt},   {"0 100000", std::nullopt},
        {"1x 100000", std::nullopt},    {"100000 0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cpuMaxQuota(c.text), c.cpus) << '"' << c.text << '"';
}

TEST(UsableCpusTest, CountIsTheAffinityBoundByTheQuota)
{
    EXPECT_EQ(usableCpuCount(15, std::nullopt), 15u);
    EXPECT_EQ(usableCpuCount(15, 2u), 2u);
    EXPECT_EQ(usableCpuCount(1, 8u), 1u);
    // An affinity count of 0 takes no part in the minimum: the quota alone decides, and without
    // one the result is 1, not 0.
    EXPECT_EQ(usableCpuCount(0, std::nullopt), 1u);
    EXPECT_EQ(usableCpuCount(0, 4u), 4u);
}

// A hierarchy of folders laid out as the system mounts it: the group's quota and its parents'.
TEST(UsableCpusTest, SmallestQuotaOfTheGroupAndTheGroupsAboveIt)
{
    const TempHome home;
    const std::string hierarchy = home.path() / "cgroup";
    const auto writeCpuMax = [&](const std::string& group, const char* text) {
        std::ofstream(home.file("cgroup" + group + "/cpu.max")) << text;
    };
    writeCpuMax("/user.slice", "300000 100000\n");
    writeCpuMax("/user.slice/session", "max 100000\n");
    writeCpuMax("/user.slice/session/work", "max 100000\n");
    writeCpuMax("/narrow", "max 100000\n");
    writeCpuMax("/narrow/inner", "120000 100000\n");

    // "work" and "session" set no limit, so user.slice decides with 300000 / 100000 = 3.
    EXPECT_EQ(cgroupCpuQuota("0::/user.slice/session/work\n", hierarchy), 3u);
    // Only the "0::" line names the group here; 120000 / 100000 rounds up to 2.
    EXPECT_EQ(cgroupCpuQuota("12:cpu:/elsewhere\n0::/narrow/inner\n", hierarchy), 2u);
    // A group without a folder still gets the quota of the groups above it.
    EXPECT_EQ(cgroupCpuQuota("0::/user.slice/session/missing\n", hierarchy), 3u);
    EXPECT_EQ(cgroupCpuQuota("0::/\n", hierarchy), std::nullopt);
    EXPECT_EQ(cgroupCpuQuota("12:cpu:/v1-only\n", hierarchy), std::nullopt);
}

// The real count in a child confined to one CPU, and then to two where the machine has them.
TEST(UsableCpusTest, ProcessConfinedByItsAffinity)
{
    cpu_set_t allowed;
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            cpus.push_back(cpu);
    }
    for (std::size_t count = 1; count <= cpus.size(); ++count) {
        const pid_t child = ::fork();
        if (child == 0) {
            cpu_set_t confined;
            CPU_ZERO(&confined);
            for (std::size_t i = 0; i < count; ++i)
                CPU_SET(cpus[i], &confined);
            // Process 0 is the caller, here the child, so the test program keeps its own mask. The
            // child leaves through _exit to skip the exit handlers and buffered output it
            // inherited, and 100 cannot be mistaken for a count of 1 or 2.
            if (::sched_setaffinity(0, sizeof confined, &confined) != 0)
                ::_exit(100);
            ::_exit(static_cast<int>(usableCpuCount()));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(count));
    }
}

} // namespace
