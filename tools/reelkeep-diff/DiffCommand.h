#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace reelkeep {

// reelkeep-diff [--json] [--walk aligned|designed] [--explain] OLD NEW: prints the changelist of NEW
// against OLD, one change line per line, or with --json the whole version record; --walk chooses the
// comparison, --explain adds what each item was matched on. Returns the exit status: 0, 1 when a file cannot
// be read or compared (the reason on standard error), 2 for a usage error.
int runDiffCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors);

} // namespace reelkeep
