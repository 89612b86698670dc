#pragma once

#include <string>
#include <vector>

namespace reelkeep {

// A version's change lines counted by kind, so that a long history reads at a glance:
// "3 changes: 2 clips, 1 marker". Each line counts once, for the most particular kind whose words
// it has (a subclip line is not also a clip line); the user's marks and lines that are no change
// ("(Base version)", "No change", an XML copy not generated) are not counted. Empty when nothing is left to count.
std::string versionSummary(const std::vector<std::string>& lines);

} // namespace reelkeep
