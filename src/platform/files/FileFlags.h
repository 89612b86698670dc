#pragma once

#include <string>

namespace platform {

// The lock flag of a file or folder: the immutable inode flag. Setting it needs the right to change
// inode flags, so failures are reported only as false. Symbolic links are never followed.
bool isImmutable(const std::string& path);
[[nodiscard]] bool setImmutable(const std::string& path, bool immutable);

} // namespace platform
