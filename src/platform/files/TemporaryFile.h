#pragma once

#include "platform/codes/Failure.h"

#include <string>
#include <sys/types.h>

namespace platform {

// A file written beside its target and then renamed onto it, so that a reader never sees half of
// it. Its name is hidden, fits within the file-name limit whatever the target's length, and the
// file stays locked while it lives: a later writer can then tell what a killed writer left behind
// (unlocked) from a write still going on (locked). Destroyed before it is committed, it is removed.
class TemporaryFile {
public:
    // Creates the file, with the mode given, in the target's folder.
    static Result<TemporaryFile> create(const std::string& target, mode_t mode);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }

    // Writes everything at the current position.
    Outcome write(const char* data, size_t size);
    // Flushes the file to disk and renames it onto the target. Without replace an existing target is
    // left as it is and the commit fails.
    Outcome commit(bool replace);

private:
    TemporaryFile(std::string target, std::string path, int fd);

    std::string m_target;
    std::string m_path;
    int m_fd = -1;
};

// Removes the temporary files that writers of the target, killed before their rename, left in its
// folder. Files of writers still at work are locked and stay.
void removeStaleTemporaries(const std::string& target);
// The same for the temporary files of every target in the folder.
void removeStaleTemporariesInFolder(const std::string& folder);

} // namespace platform
