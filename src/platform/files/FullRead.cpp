/*
 * Repeats read() until the buffer is full, the file ends or a real error occurs.
 */
#include "platform/files/FullRead.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

ssize_t readFully(int fd, char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, size - done);
        // A signal came before any byte was read, so done still holds and the same read is
        // repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace platform
