#pragma once

#include "foundation/VersionRecord.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace reelkeep {

// What the user's own actions say about a version, kept in a small file of its own in the version
// folder ("Version Marks.plist") rather than in the changelist cache, which may be thrown away and
// rebuilt. Each version's entry is keyed by its number as the file names carry it ("00008").
namespace VersionMarks {

inline constexpr const char* kFileName = "Version Marks.plist";
inline constexpr const char* kRestoredFrom = "restoredFrom";
inline constexpr const char* kKeep = "keep";
inline constexpr const char* kNote = "note";

std::string marksFilePath(const std::string& versionFolder);

// As the version's file names carry the number: at least five digits.
std::string versionKey(int number);
// The number a version file's name carries between its last two dots ("Film.00012.xml" gives
// "00012"); empty for a name without two dots.
std::string versionKeyOfFileName(const std::string& name);

// Each writer returns false when the file could not be written (the reason is logged).
// Records that version `number` holds what version `source` held.
bool markRestored(const std::string& versionFolder, int number, int source);
// A kept version is never removed by the retention rules.
bool setKept(const std::string& versionFolder, int number, bool kept);
// The user's note on a version; an empty note removes it.
bool setNote(const std::string& versionFolder, int number, const std::string& note);

// The version that `number` was restored from; none when it was not.
std::optional<int> restoredFrom(const std::string& versionFolder, int number);
// The note on version `number`; empty when it has none.
std::string noteOf(const std::string& versionFolder, int number);
// The keys ("00008") of the versions marked to keep.
std::set<std::string> keptVersions(const std::string& versionFolder);

// Whether a line is one of the marks' lines withMarks adds, not a change line.
bool isMarkLine(const std::string& line);

// The records with the marks' lines added in front of their change lines (the note, "Kept forever",
// "Restored from version 7"), as the version list shows them and the search finds them.
std::vector<VersionRecord> withMarks(const std::vector<VersionRecord>& records, const std::string& versionFolder);

} // namespace VersionMarks
} // namespace reelkeep
