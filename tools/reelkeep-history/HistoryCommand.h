#pragma once

#include <string>
#include <vector>

namespace reelkeep {

class Progress;
class VersionRecordSource;
class WindowBridge;
struct ControllerState;

// reelkeep-history [--json] FOLDER: refreshes the version folder's changelist cache as picking the
// project in the window does, stamped with the version of the Reelkeep.app beside the tools
// folder, and prints its version list newest first. Returns the exit status: 0, 1 when the folder
// or its cache cannot be read (the reason on standard error), 2 for a usage error.
int runHistoryCommand(const std::vector<std::string>& arguments, WindowBridge& window, ControllerState& state,
                      VersionRecordSource& records, Progress& progress);

} // namespace reelkeep
