#pragma once

#include <string>
#include <vector>

namespace launchd {

// A digest of what the watched paths hold now (each file's identity, size and times; for a folder,
// those of its entries too), so that a change made while no watch was armed is still noticed: the
// runner compares it with the digest taken when the job last started.
std::string watchedPathsState(const std::vector<std::string>& paths);

} // namespace launchd
