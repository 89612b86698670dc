#pragma once

#include "changes/pairing/ItemMatch.h"
#include "changes/wording/ClipNames.h"

#include <string>

namespace reelkeep {

// One line of --explain: matched clipitem "Interview" on id, added marker "Outro", removed clipitem
// "Cutaway"; matched clipitem "Street" on id, relinked; a clip of a shared name with its place.
std::string matchExplanation(const ItemMatch& match, ClipNames& clipNames);

} // namespace reelkeep
