#pragma once

#include "platform/plist/PlistValue.h"

#include <optional>
#include <string>

namespace reelkeep {

// One sequence of a project as the watch list stores it: its title and its UUID in the project.
struct SequenceEntry {
    std::string name;
    std::string uuid;

    bool operator==(const SequenceEntry&) const = default;

    platform::PlistDictionary toDictionary() const;
    // None for anything but a dictionary with a string "uuid"; a missing "name" reads as empty.
    static std::optional<SequenceEntry> fromValue(const platform::PlistValue& value);
};

} // namespace reelkeep
