#pragma once

#include "platform/PlistValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace reelkeep {

// What the version record tells of a stored version file.
struct VersionFileAttributes {
    std::uint64_t size = 0;
    platform::PlistDate modificationDate;
};

// The file's size and modification date (symbolic links followed); none with the system's reason
// in error when they cannot be read.
std::optional<VersionFileAttributes> versionFileAttributes(const std::string& path, std::string& error);

// The whole file, read past the file system cache: a version is read once and its pages would only
// push out what other programs use. None with a description naming the file in error.
std::optional<std::string> readFileUncached(const std::string& path, std::string& error);

// Whether both files can be read and hold the same bytes.
bool filesHaveSameContents(const std::string& first, const std::string& second);

} // namespace reelkeep
