#pragma once

#include <iosfwd>
#include <string>

namespace reelkeep {

// Prints the files of the version folder that the retention rules would remove now, one a line,
// and removes nothing. The exit status: 0.
int runPruneDryRun(const std::string& versionFolder, std::ostream& out);

} // namespace reelkeep
