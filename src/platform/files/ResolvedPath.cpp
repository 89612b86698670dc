/*
 * Compares paths by where they lead, falling back to the text as given when resolving fails.
 */
#include "platform/files/ResolvedPath.h"

#include <algorithm>
#include <filesystem>

namespace platform {

std::string resolvingSymlinksInPath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

bool containsResolvedPath(const std::vector<std::string>& paths, const std::string& path)
{
    const std::string wanted = resolvingSymlinksInPath(path);
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& candidate) {
        // Equal text settles the match without touching the disk; otherwise each candidate is
        // resolved, while wanted is resolved just once.
        return candidate == path || resolvingSymlinksInPath(candidate) == wanted;
    });
}

} // namespace platform
