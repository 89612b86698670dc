#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace platform {

// The permission bits of a file (links followed); none when it cannot be read.
std::optional<mode_t> fileMode(const std::string& path);
// Sets the permission bits of the file itself: a symbolic link at the path is refused, never
// followed.
[[nodiscard]] bool setFileModeWithoutFollowing(const std::string& path, mode_t mode);
// Gives the file at path the modification date of the file at source (links followed at source,
// never at path).
[[nodiscard]] bool copyModificationDate(const std::string& source, const std::string& path);

} // namespace platform
