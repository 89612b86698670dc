#pragma once

#include "foundation/VersionRecord.h"

#include <string>
#include <vector>

// The version list as a terminal shows it, newest version first: a heading per version with its
// date, size and file ("Version 00004   2010-05-12 14:03:22 +0100   15.85 KB   Film.00004.xml"),
// then each change line indented by two spaces.
std::string versionListText(const std::vector<reelkeep::VersionRecord>& versions);
