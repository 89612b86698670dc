#pragma once

#include "watch/SequenceEntry.h"

#include <functional>
#include <string>
#include <vector>

namespace reelkeep {
class Progress;
}

namespace reelkeep::ui {

// Fetches the sequences of a project from Final Cut Pro, on the caller's (worker) thread. Every
// step is shown through status; cancelled is polled between the slow steps.
struct SequenceLoad {
    std::function<void(const std::string& status)> status;
    std::function<void(bool running)> spinner;
    // The sequences found; not called on failure or cancel.
    std::function<void(std::vector<SequenceEntry> sequences)> loaded;
    std::function<bool()> cancelled;
};

// storedPath: the project's path as the watch list stores it ("~" allowed).
void loadSequencesForProject(const std::string& storedPath, const SequenceLoad& load);

// The sequences with a UUID among the "sequence" elements of an XMEML text, in document order;
// status carries the error text when the text does not parse.
std::optional<std::vector<SequenceEntry>> sequencesInXML(const std::string& xml, std::string& status);

} // namespace reelkeep::ui
