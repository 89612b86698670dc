#pragma once

#include "platform/plist/PlistValue.h"

#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

// The keys of a version record as the changelist cache file stores it.
namespace VersionRecordKeys {
inline constexpr const char* kChangelist = "changelist";
inline constexpr const char* kVersion = "version";
inline constexpr const char* kDate = "date";
inline constexpr const char* kSize = "size";
inline constexpr const char* kFile = "file";
inline constexpr const char* kType = "type";
inline constexpr const char* kNoProcess = "noProcess";
} // namespace VersionRecordKeys

// One stored version file as the version list shows it: its change lines against the version
// before it, its number, date, size and path, and whether it is an XML export or a project copy.
struct VersionRecord {
    std::vector<std::string> changelist;
    std::string version; // the number as the file name carries it, "00012"
    platform::PlistDate date{};
    std::string size;       // as the user reads it, "1.2 MB"
    std::string file;       // full path
    std::string type;       // "xml" or "fcp"
    bool noProcess = false; // an XML too large to compare

    bool isXML() const { return type == "xml"; }

    // The dictionary the cache file holds; "noProcess" only when set, as the cache always had it.
    platform::PlistDictionary toPlist() const;
    // None when the value is not a dictionary. Missing or mistyped keys read as empty, so that a cache
    // written by an older program still lists.
    static std::optional<VersionRecord> fromPlist(const platform::PlistValue& value);

    bool operator==(const VersionRecord&) const = default;
};

} // namespace reelkeep
