#pragma once

#include "platform/process/ChildProcess.h"

#include <optional>
#include <string>

namespace platform {

// A plain absolute path opened step by step from "/" without following a single link: the folder
// that holds its last step, held open, and that step's name. Whatever is swapped into the path
// after it was opened, an operation relative to the held folder reaches the folder that was checked.
struct AnchoredPath {
    UniqueFd parent;
    std::string name;
};

// None, with the system error number, when a step is missing, is not a folder, is a link, or the
// path is not plain (relative, or with empty, "." or ".." steps); ELOOP for a link.
std::optional<AnchoredPath> anchorPath(const std::string& path, int& error);

// Whether path is plain: absolute, without empty, "." or ".." steps, so that it names what it seems
// to name once no link is followed.
bool isPlainAbsolutePath(const std::string& path);

} // namespace platform
