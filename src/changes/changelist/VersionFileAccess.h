#pragma once

#include "platform/codes/Failure.h"
#include "platform/process/ChildProcess.h"
#include "platform/plist/PlistValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace reelkeep {

// What the version record tells of a stored version file.
struct VersionFileAttributes {
    std::uint64_t size = 0;
    platform::PlistDate modificationDate;
};

// The file's size and modification date (symbolic links followed); a failure with the system's
// reason alone when they cannot be read.
platform::Result<VersionFileAttributes> versionFileAttributes(const std::string& path);

// A version file opened to be read once from start to end past the file system cache: the system
// reads ahead, and the pages read are let go when it is closed, since they would only push out what
// other programs use.
class SequentialFile {
public:
    // A failure worded "<path>: <reason>" when the file cannot be opened or is a folder.
    static platform::Result<SequentialFile> open(const std::string& path);

    SequentialFile(SequentialFile&&) noexcept = default;
    SequentialFile& operator=(SequentialFile&&) noexcept = default;
    ~SequentialFile();

    int fd() const { return m_fd.get(); }

private:
    explicit SequentialFile(platform::UniqueFd fd) : m_fd(std::move(fd)) {}

    platform::UniqueFd m_fd;
};

// Whether both files can be read and hold the same bytes.
bool filesHaveSameContents(const std::string& first, const std::string& second);

} // namespace reelkeep
