#pragma once

#include <string>
#include <vector>

namespace reelkeep {

// The only commands the privileged helper carries out: the program's own uses of the system
// tools, argument for argument, on plain absolute paths. A command that removes, moves away or
// changes the owner or mode of a protected folder (or of "/") is refused as well.
bool isDesignedPrivilegedOperation(const std::vector<std::string>& command);

} // namespace reelkeep
