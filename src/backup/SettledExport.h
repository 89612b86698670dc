#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <ctime>

namespace reelkeep {

// An export file as its editor left it: the bytes of a complete XMEML document, or why there is none.
struct SettledExport {
    std::string data;
    timespec savedAt{}; // the file's modification time when it was read
    std::optional<std::string> failure;
};

// Waits until the file has stayed the same (the same file, size and modification time) for a quiet
// moment, reads it and checks that it is an XMEML document. A file that changes, or stays the same
// but does not parse, is given another quiet moment, so that a writer who pauses half-way is waited
// for; one still changing after a few minutes, or broken after its second look, is a failure.
SettledExport readSettledExport(const std::string& path, std::chrono::milliseconds quietTime);

// The XMEML check alone: none when the data is a well-formed document with the root element xmeml,
// otherwise the reason.
std::optional<std::string> xmemlFailure(const std::string& data);

} // namespace reelkeep
