#pragma once

#include "foundation/VersionRecord.h"

#include <string>
#include <vector>

// The version list as a terminal shows it: "Version 00004", then each change line indented by two
// spaces, newest version first.
std::string versionListText(const std::vector<reelkeep::VersionRecord>& versions);
