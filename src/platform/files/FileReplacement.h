#pragma once

#include "platform/codes/Failure.h"

#include <string>

namespace platform {

// Copies source over target atomically: a reader sees the old file or the new one, never half of
// it. The result gets the mode the target had (0644 when it had none), whatever the source's own:
// a read-only stored copy does not make the live file read-only. Links in target are followed, so
// that the file they name is replaced. On failure the target is as it was.
Outcome replaceFileKeepingMode(const std::string& source, const std::string& target);
// Copies source to a destination that must not exist yet, with the mode 0644: a copy the user
// saves is the user's to change.
Outcome copyToNewFile(const std::string& source, const std::string& destination);

// Byte for byte the same; false when either cannot be read.
bool filesHaveSameContent(const std::string& first, const std::string& second);

} // namespace platform
