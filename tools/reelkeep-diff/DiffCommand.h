#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace reelkeep {

// reelkeep-diff [--json] [--walk aligned|designed] [--explain] OLD NEW: prints the changelist of NEW
// against OLD, one change line per line, or with --json the whole version record. --walk chooses the
// comparison (aligned unless told); --explain then lists what each item was matched on, after the
// lines (on standard error with --json). Returns the exit status: 0, 1 when NEW has no record (the
// reason on standard error), 2 for a usage error.
int runDiffCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors);

} // namespace reelkeep
