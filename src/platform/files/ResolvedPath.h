#pragma once

#include <string>
#include <vector>

namespace platform {

// The path with every symbolic link in it resolved, "." and ".." removed; the part that does not
// exist is kept as written. The path itself when it cannot be resolved.
std::string resolvingSymlinksInPath(const std::string& path);

// Whether one of the paths names the same place as path once links are resolved.
bool containsResolvedPath(const std::vector<std::string>& paths, const std::string& path);

} // namespace platform
