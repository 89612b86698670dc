#pragma once

#include "foundation/VersionRecord.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace reelkeep {

class Progress;

// Writes into folder (made when missing) one SVG picture for every XML version that changed since
// the XML version before it, named after the version ("Film.00012.svg"). False after telling on
// errors what could not be written; the pictures written before stay.
bool writeHistoryPictures(const std::vector<VersionRecord>& newestFirst, const std::string& folder, Progress& progress,
                          std::ostream& errors);

} // namespace reelkeep
