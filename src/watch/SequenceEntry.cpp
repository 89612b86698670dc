/*
 * Converts a sequence to and from its stored dictionary. Reading insists on the UUID, which
 * identifies the sequence, and tolerates a missing name, which is only shown.
 */
#include "watch/SequenceEntry.h"

namespace reelkeep {

platform::PlistDictionary SequenceEntry::toDictionary() const { return {{"name", name}, {"uuid", uuid}}; }

std::optional<SequenceEntry> SequenceEntry::fromValue(const platform::PlistValue& value)
{
    const platform::PlistValue* uuid = value.find("uuid");
    if (!uuid || !uuid->isString())
        return std::nullopt;
    const platform::PlistValue* name = value.find("name");
    return SequenceEntry{name ? name->stringValue() : std::string(), *uuid->asString()};
}

} // namespace reelkeep
