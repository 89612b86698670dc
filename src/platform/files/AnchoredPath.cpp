#include "platform/files/AnchoredPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <string_view>
#include <vector>

namespace platform {
namespace {

std::vector<std::string> stepsOf(std::string_view path)
{
    std::vector<std::string> steps;
    if (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        steps.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return steps;
}

} // namespace

bool isPlainAbsolutePath(const std::string& path)
{
    if (path.size() < 2 || path.front() != '/')
        return false;
    for (const std::string& step : stepsOf(path))
        if (step.empty() || step == "." || step == "..")
            return false;
    return true;
}

std::optional<AnchoredPath> anchorPath(const std::string& path, int& error)
{
    if (!isPlainAbsolutePath(path)) {
        error = EINVAL;
        return std::nullopt;
    }
    std::vector<std::string> steps = stepsOf(path);
    UniqueFd folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t i = 0; folder && i + 1 < steps.size(); ++i) {
        // O_NOFOLLOW with O_PATH opens a link itself, which O_DIRECTORY then refuses.
        UniqueFd next(::openat(folder.get(), steps[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            error = errno;
            struct stat info {};
            if (error == ENOTDIR && ::fstatat(folder.get(), steps[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode))
                error = ELOOP;
            return std::nullopt;
        }
        folder = std::move(next);
    }
    if (!folder) {
        error = errno;
        return std::nullopt;
    }
    return AnchoredPath{std::move(folder), std::move(steps.back())};
}

} // namespace platform
