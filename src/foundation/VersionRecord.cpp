/*
 * Turns version records into property list dictionaries and back. Reading is lenient: only a value
 * that is no dictionary is refused, and other gaps leave the field's default.
 */
#include "foundation/VersionRecord.h"

namespace reelkeep {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
namespace Keys = VersionRecordKeys;

PlistDictionary VersionRecord::toPlist() const
{
    PlistDictionary record{
        {Keys::kChangelist, PlistArray(changelist.begin(), changelist.end())},
        {Keys::kVersion, version},
        {Keys::kDate, date},
        {Keys::kSize, size},
        {Keys::kFile, file},
        {Keys::kType, type},
    };
    // Absence reads back as false in fromPlist, so leaving the key out loses nothing.
    if (noProcess)
        record[Keys::kNoProcess] = true;
    return record;
}

std::optional<VersionRecord> VersionRecord::fromPlist(const PlistValue& value)
{
    const PlistDictionary* fields = value.asDictionary();
    if (!fields)
        return std::nullopt;
    auto text = [fields](const char* key) { return platform::stringForKey(*fields, key, ""); };
    VersionRecord record;
    // A changelist that is not an array leaves the lines empty; the rest of the record is still
    // read.
    if (const PlistValue* lines = platform::valueForKey(*fields, Keys::kChangelist); lines && lines->asArray()) {
        for (const PlistValue& line : *lines->asArray())
            record.changelist.push_back(line.stringValue());
    }
    record.version = text(Keys::kVersion);
    // A missing or mistyped date keeps the value-initialised one.
    if (const PlistValue* date = platform::valueForKey(*fields, Keys::kDate); date && date->asDate())
        record.date = *date->asDate();
    record.size = text(Keys::kSize);
    record.file = text(Keys::kFile);
    record.type = text(Keys::kType);
    const PlistValue* noProcess = platform::valueForKey(*fields, Keys::kNoProcess);
    record.noProcess = noProcess && noProcess->boolValue();
    return record;
}

} // namespace reelkeep
