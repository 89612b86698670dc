#pragma once

#include "foundation/Settings.h"

namespace reelkeep {

// Records every start ("launch") and orderly end ("exit") of a process in a settings store, so
// that the next start can tell that the previous run crashed.
class FWBugReporter {
public:
    static void startBugReporter(Settings& store);
    static void stopBugReporter(Settings& store);
};

} // namespace reelkeep
