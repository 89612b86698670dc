#pragma once

#include "platform/codes/Failure.h"

#include <string>

namespace platform {

// An advisory lock held across processes (and threads) on a lock file of its own, so that a
// read-modify-write of a file that is replaced by renames is never interleaved with another one.
// The lock file is created when missing and left in place; the lock ends with the object.
class FileLock {
public:
    // Waits for the lock; a failure when the lock file cannot be opened or locked.
    static Result<FileLock> acquire(const std::string& lockPath);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

} // namespace platform
