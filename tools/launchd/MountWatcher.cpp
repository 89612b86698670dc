/*
 * Tells new mounts from other changes by comparing the ids now in the mount table with those of
 * the last look. The constructor takes the first set, so file systems already mounted don't count
 * as new.
 */
#include "MountWatcher.h"

#include <fcntl.h>
#include <unistd.h>

namespace launchd {

MountWatcher::MountWatcher() : m_table(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC))
{
    m_mountIds = readMountIds();
}

std::set<std::string> MountWatcher::readMountIds()
{
    std::set<std::string> ids;
    // The descriptor stays open for polling, so each look has to rewind it.
    if (!m_table || ::lseek(m_table.get(), 0, SEEK_SET) != 0)
        return ids;
    std::string table;
    char buffer[8192];
    ssize_t length = 0;
    while ((length = ::read(m_table.get(), buffer, sizeof buffer)) > 0)
        table.append(buffer, static_cast<size_t>(length));
    // Each line starts with the mount's id.
    for (size_t start = 0; start < table.size();) {
        size_t end = table.find('\n', start);
        if (end == std::string::npos)
            end = table.size();
        const size_t space = table.find(' ', start);
        if (space != std::string::npos && space < end)
            ids.insert(table.substr(start, space - start));
        start = end + 1;
    }
    return ids;
}

bool MountWatcher::takeNewMounts()
{
    std::set<std::string> now = readMountIds();
    bool mounted = false;
    // Going from ids 21, 25 to 21, 25, 40 reports a mount; going to 21 alone doesn't. The new set
    // replaces the old one either way, so an id that went away counts as new if it returns.
    for (const std::string& id : now)
        mounted = mounted || !m_mountIds.contains(id);
    m_mountIds = std::move(now);
    return mounted;
}

} // namespace launchd
