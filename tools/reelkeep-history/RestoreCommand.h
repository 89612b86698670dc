#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace reelkeep {

// reelkeep-history --restore N [--to PATH] PROJECT: puts version N back in the watched project's
// place as the window's Restore This Version does, or with --to writes a copy of it to PATH and
// changes nothing else. Returns the exit status: 0, or 1 with the reason on standard error.
int runRestoreCommand(const std::string& projectPath, int number, const std::optional<std::string>& copyPath,
                      std::ostream& out, std::ostream& errors);

} // namespace reelkeep
