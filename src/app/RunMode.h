#pragma once

#include <optional>
#include <string_view>

namespace reelkeep {

// The background job a first argument selects; none means window mode.
enum class RunMode { Process, Autosave, Reload, Repopulate };

// Byte-for-byte match of the whole first argument; later arguments are never looked at.
std::optional<RunMode> backgroundModeForArguments(int argc, const char* const* argv);

// Runs one background job and returns the process exit code: 0, or 1 when the controller cannot be
// created.
int runBackgroundMode(RunMode mode);

} // namespace reelkeep
