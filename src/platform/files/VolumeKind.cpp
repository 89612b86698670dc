/*
 * Tells whether a path or block device lies on a removable disk or a loop-backed image, using the
 * sysfs device tree. A path is reduced to its device number, the number to a link under dev/block,
 * and the link to a device folder. A recursive walk then climbs from a partition to its disk, or
 * goes down through the slaves of a mapped device. A failed lookup counts as no.
 */
#include "platform/files/VolumeKind.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Mapped devices rarely nest deeper than a few layers (encryption over a partition, say).
constexpr int kMaxDepth = 8;

bool flagIsSet(const fs::path& file)
{
    std::ifstream in(file);
    char flag = '0';
    return in >> flag && flag == '1';
}

bool isRemovableDeviceFolder(const fs::path& folder, int depth)
{
    std::error_code error;
    if (depth > kMaxDepth)
        return false;
    if (fs::exists(folder / "loop" / "backing_file", error))
        return true;
    // A partition's folder lies inside its disk's, and the disk holds the flag: for .../sdb/sdb1
    // the answer comes from .../sdb.
    if (fs::exists(folder / "partition", error))
        return isRemovableDeviceFolder(folder.parent_path(), depth + 1);
    if (flagIsSet(folder / "removable"))
        return true;
    // Without a slaves folder the iterator starts at its end, so the loop is skipped.
    for (const auto& slave : fs::directory_iterator(folder / "slaves", error)) {
        const fs::path target = fs::canonical(slave.path(), error);
        if (!error && isRemovableDeviceFolder(target, depth + 1))
            return true;
    }
    return false;
}

} // namespace

bool isRemovableOrUnmountableDevice(dev_t device, const std::string& sysRoot)
{
    // Anonymous devices (tmpfs, overlays, network file systems) have no disk behind them.
    if (major(device) == 0)
        return false;
    const fs::path link =
        fs::path(sysRoot) / "dev/block" / (std::to_string(major(device)) + ":" + std::to_string(minor(device)));
    std::error_code error;
    const fs::path folder = fs::canonical(link, error);
    return !error && isRemovableDeviceFolder(folder, 0);
}

bool isOnRemovableOrUnmountableVolume(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    return isRemovableOrUnmountableDevice(status.st_dev);
}

} // namespace platform
