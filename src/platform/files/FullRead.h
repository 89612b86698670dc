#pragma once

#include <cstddef>
#include <sys/types.h>

namespace platform {

// Reads up to size bytes from the descriptor's position, going on after interrupted and short reads:
// fewer only at the end of the file. -1 on a read error (errno tells which).
ssize_t readFully(int fd, char* buffer, std::size_t size);

} // namespace platform
