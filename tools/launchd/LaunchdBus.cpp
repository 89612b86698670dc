/*
 * Works out the bus name shared by launchctl and the runner from HOME; trailing slashes are
 * dropped first, so /home/u/ and /home/u lead to the same runner.
 */
#include "LaunchdBus.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>

namespace launchd {

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    std::string folder = home ? home : "";
    // The size check keeps "/" itself from becoming empty, which would read as HOME not being set.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string busNameForHome(const std::string& home)
{
    // FNV-1a: stable across processes and builds, which std::hash does not promise.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : home) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Room for 16 hexadecimal digits and the terminator.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("org.reelkeep.LaunchAgents.H") + digits;
}

} // namespace launchd
