#pragma once

#include "foundation/VersionRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

// What the user's own actions say about a version, kept in a small file of its own in the version
// folder ("Version Marks.plist") rather than in the changelist cache, which may be thrown away and
// rebuilt. Each version's entry is keyed by its number as the file names carry it ("00008").
namespace VersionMarks {

inline constexpr const char* kFileName = "Version Marks.plist";
inline constexpr const char* kRestoredFrom = "restoredFrom";

std::string marksFilePath(const std::string& versionFolder);

// Records that version `number` holds what version `source` held; false when the file could not
// be written (the reason is logged).
bool markRestored(const std::string& versionFolder, int number, int source);
// The version that `number` was restored from; none when it was not.
std::optional<int> restoredFrom(const std::string& versionFolder, int number);

// The records with the marks' lines added in front of their change lines ("Restored from version
// 7"), as the version list shows them.
std::vector<VersionRecord> withMarks(const std::vector<VersionRecord>& records, const std::string& versionFolder);

} // namespace VersionMarks
} // namespace reelkeep
