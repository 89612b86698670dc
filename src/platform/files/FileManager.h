#pragma once

#include "platform/codes/Failure.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The platform file manager's item operations. Each returns the failure, naming the path that failed
// and the system's reason, when it cannot be done.
namespace FileManager {

// Told, as a copy goes on, the bytes and items copied so far; returning false stops the copy.
using CopyProgress = std::function<bool(std::uint64_t bytesCopied, std::uint64_t itemsCopied)>;

struct ItemTotals {
    std::uint64_t bytes = 0;
    std::uint64_t items = 0;
};

// Copies a file, folder (recursively) or symbolic link to the exact destination path, keeping
// modes, times and extended attributes (and owners when the process may set them). The destination
// must not exist; a copy that fails half-way, or is stopped, is removed again.
Outcome copyItem(const std::string& source, const std::string& destination, const CopyProgress& progress = {});
// Copies the content of one file (of the file a link names, for a link) to the exact destination
// path, keeping mode, times and extended attributes: written under a temporary name and renamed into
// place, so that the destination never exists half-written, even when the process is killed. An
// existing destination (also one that appears meanwhile) is never written over: a failure.
Outcome copyFileAtomically(const std::string& source, const std::string& destination);
// What copyItem would copy: the bytes of the files and the number of items, links not followed.
ItemTotals measureItem(const std::string& path);
// Renames the item; across file systems copies it and removes the source. The destination must not
// exist.
Outcome moveItem(const std::string& source, const std::string& destination);
// Removes the item, a folder with everything in it. A missing item is an error.
Outcome removeItem(const std::string& path);
// Creates the folder and any missing parents; an existing folder is success.
Outcome createDirectory(const std::string& path);
// The names in a folder (hidden ones too), in name order, or why it cannot be read.
Result<std::vector<std::string>> readDirectory(const std::string& path);
// The names in a folder, as readDirectory, for the walks to which a folder that cannot be read holds
// nothing: empty then.
std::vector<std::string> contentsOfDirectory(const std::string& path);

} // namespace FileManager
} // namespace platform
