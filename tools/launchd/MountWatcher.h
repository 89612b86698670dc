#pragma once

#include "platform/process/ChildProcess.h"

#include <set>
#include <string>

namespace launchd {

// Notices file systems being mounted: the mount table signals every change with POLLPRI, and a
// mount is a change that brings a mount id not seen before.
class MountWatcher {
public:
    MountWatcher();
    int fd() const { return m_table.get(); }

    // After the table signalled: true when something was mounted since the last look.
    bool takeNewMounts();

private:
    std::set<std::string> readMountIds();

    platform::UniqueFd m_table;
    std::set<std::string> m_mountIds;
};

} // namespace launchd
