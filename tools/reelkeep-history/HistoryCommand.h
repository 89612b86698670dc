#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace reelkeep {

class Progress;
class VersionRecordSource;
class WindowBridge;

// reelkeep-history [--json] [--no-cache] [--filter KEY[,KEY...]] [--search TEXT] PROJECT: refreshes
// the version folder's changelist cache as picking the project in the window does, stamped with the
// version of the Reelkeep.app beside the tools folder, and prints its version list newest first,
// searched and filtered as the version window's outline shows it. With --no-cache every version is
// compared afresh and no cache is read or written. progress shows the comparisons and can stop them.
// Returns the exit status: 0, 1 when the folder or its cache cannot be read (the reason on standard
// error), 2 for a usage error, 130 when interrupted.
int runHistoryCommand(const std::vector<std::string>& arguments, WindowBridge& window, VersionRecordSource& records,
                      Progress& progress, std::ostream& out, std::ostream& errors);

} // namespace reelkeep
