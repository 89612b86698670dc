/*
 * Reads a modification time through stat and converts it to the system clock's time point,
 * reporting failure as an empty result.
 */
#include "retention/FileModificationDate.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace reelkeep {

std::optional<std::chrono::system_clock::time_point> fileModificationDate(const std::string& path, std::string* error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (error)
            *error = std::strerror(errno);
        return std::nullopt;
    }
    using namespace std::chrono;
    // The nanosecond part is kept as far as the clock's own tick allows.
    const auto sinceEpoch = seconds(info.st_mtim.tv_sec) + nanoseconds(info.st_mtim.tv_nsec);
    return system_clock::time_point(duration_cast<system_clock::duration>(sinceEpoch));
}

} // namespace reelkeep
