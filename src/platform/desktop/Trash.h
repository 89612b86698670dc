#pragma once

#include <optional>
#include <string>

namespace platform {

// The workspace's recycle operation: moves the item into the trash folder (created when missing)
// under its own name, or under "name 2.ext", "name 3.ext", ... when that name is taken. Returns the
// item's path in the trash; none on failure, with the reason in error.
std::optional<std::string> recycleItem(const std::string& path, const std::string& trashFolder,
                                       std::string* error = nullptr);

} // namespace platform
