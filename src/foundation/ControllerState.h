#pragma once

namespace reelkeep {

// Whether the run has a window: problems the user must see are then sheets, not log lines.
struct ControllerState {
    bool hasGUI = false;
};

} // namespace reelkeep
