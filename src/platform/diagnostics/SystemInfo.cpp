/*
 * Asks uname and sysconf about the machine. A query that fails gives a fallback instead of an
 * error: an empty string, one processor or zero bytes.
 */
#include "platform/diagnostics/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

namespace platform {

// This is the kernel's release, not the version of a distribution.
std::string operatingSystemVersion()
{
    utsname name{};
    if (uname(&name) != 0)
        return {};
    return name.release;
}

std::string operatingSystemName()
{
    utsname name{};
    if (uname(&name) != 0)
        return {};
    return name.sysname;
}

int addressBits() { return static_cast<int>(sizeof(void*) * 8); }

int processorCount()
{
    // Counts the processors online now, not all those configured.
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

std::uint64_t physicalMemoryBytes()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
}

} // namespace platform
