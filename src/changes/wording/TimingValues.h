#pragma once

#include "changes/wording/ChangedLeaf.h"

#include <cstdint>
#include <string>

namespace reelkeep {

// What the timing lines print about a changed frame count.
struct TimingValues {
    explicit TimingValues(const ChangedLeaf& leaf);

    std::string oldTimecode;
    std::string newTimecode;
    // New frames minus old frames, wrapped to 32 bits as the lines print it.
    std::int32_t difference = 0;
    // "+" before a positive difference; a negative one prints its own minus sign.
    std::string sign;
    // XMEML writes -1 for an in or out that is not set and for an edge covered by a transition.
    bool unset = false;

    // "removed" for an unset value, otherwise "changed to" the new timecode.
    std::string statePhrase() const;
};

} // namespace reelkeep
