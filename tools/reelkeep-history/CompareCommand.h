#pragma once

#include <iosfwd>
#include <string>

namespace reelkeep {

class Progress;
class VersionRecordSource;

// Two versions of a version folder asked for by number, the newer's lines against the older's.
struct CompareRequest {
    int older = 0;
    int newer = 0;
    bool useCache = true;
};

// Prints the change lines of version request.newer against version request.older, one a line, as
// reelkeep-diff prints them for the two XML files. The exit status: 0, 1 after saying why, or 130
// when interrupted.
int runCompareCommand(const std::string& versionFolder, const CompareRequest& request, VersionRecordSource& records,
                      Progress& progress, std::ostream& out, std::ostream& errors);

} // namespace reelkeep
