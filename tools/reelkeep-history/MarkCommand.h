#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace reelkeep {

// What reelkeep-history --keep N, --unkeep N or --note N TEXT asks of version N.
struct MarkRequest {
    enum class Kind { Keep, Unkeep, Note };
    Kind kind;
    int number;
    std::string note; // for Kind::Note; empty removes the note
};

// Writes the mark in the version folder's marks file, where the window reads it too. Returns the
// exit status: 0, or 1 with the reason on standard error (a version that is not stored, a file
// that could not be written).
int runMarkCommand(const std::string& versionFolder, const MarkRequest& request, std::ostream& out,
                   std::ostream& errors);

} // namespace reelkeep
