#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace reelkeep {

// One position of the newer list paired with one of the older list.
struct AlignedPair {
    std::size_t newer;
    std::size_t older;
    bool operator==(const AlignedPair&) const = default;
};

// The pairs of equal keys that keep both lists in order, as many as can be found cheaply: a longest
// common subsequence where the unmatched stretch is small, a patience diff over the keys that occur
// once on each side where it is large, and an in-order greedy match where even that finds no anchor.
// Increasing in both positions. Never quadratic: a track of 20,000 clips costs about n log n.
std::vector<AlignedPair> alignKeys(const std::vector<std::string>& newer, const std::vector<std::string>& older);

} // namespace reelkeep
