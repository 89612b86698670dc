/*
 * Reads an item's modification time with stat, giving a system_clock time point or a failure that
 * carries errno.
 */
#include "retention/FileModificationDate.h"

#include <cerrno>
#include <sys/stat.h>

namespace reelkeep {

platform::Result<std::chrono::system_clock::time_point> fileModificationDate(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return platform::Failure{{}, path, errno};
    using namespace std::chrono;
    // The cast below cuts off anything finer than the clock's tick.
    const auto sinceEpoch = seconds(info.st_mtim.tv_sec) + nanoseconds(info.st_mtim.tv_nsec);
    return system_clock::time_point(duration_cast<system_clock::duration>(sinceEpoch));
}

} // namespace reelkeep
