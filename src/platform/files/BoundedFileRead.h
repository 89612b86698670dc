#pragma once

#include "platform/codes/Failure.h"

#include <cstddef>
#include <string>

namespace platform {

// Reads a whole regular file of at most maxBytes. A FIFO, a device or a folder is refused without
// blocking on it, and a file larger than maxBytes is refused without reading it all.
Result<std::string> readRegularFile(const std::string& path, std::size_t maxBytes);

} // namespace platform
