#pragma once

#include "changes/pairing/ItemMatch.h"

#include <string>

namespace reelkeep {

// One line of --explain: matched clipitem "Interview" on id, added marker "Outro", removed clipitem
// "Cutaway".
std::string matchExplanation(const ItemMatch& match);

} // namespace reelkeep
