#include "history/VersionMarks.h"

#include "foundation/FWLocalPaths.h"
#include "platform/plist/PropertyList.h"
#include "platform/text/Format.h"
#include "support/FWLog.h"

namespace reelkeep::VersionMarks {
namespace {

// As the version's file names carry the number: at least five digits.
std::string versionKey(int number)
{
    std::string digits = std::to_string(number);
    return digits.size() < 5 ? std::string(5 - digits.size(), '0') + digits : digits;
}

const platform::PlistDictionary* entryFor(const platform::PlistDictionary& marks, const std::string& version)
{
    const platform::PlistValue* entry = platform::valueForKey(marks, version);
    return entry ? entry->asDictionary() : nullptr;
}

std::optional<int> restoredFromEntry(const platform::PlistDictionary* entry)
{
    const std::int64_t source = entry ? platform::integerForKey(*entry, kRestoredFrom, 0) : 0;
    return source > 0 ? std::optional<int>(static_cast<int>(source)) : std::nullopt;
}

} // namespace

std::string marksFilePath(const std::string& versionFolder) { return appendingPathComponent(versionFolder, kFileName); }

bool markRestored(const std::string& versionFolder, int number, int source)
{
    const bool written = platform::PropertyList::updateDictionaryFile(
        marksFilePath(versionFolder), [&](platform::PlistDictionary& marks) {
            platform::PlistValue& entry = marks[versionKey(number)];
            if (!entry.asDictionary())
                entry = platform::PlistDictionary{};
            (*entry.asDictionary())[kRestoredFrom] = static_cast<std::int64_t>(source);
            return true;
        });
    if (!written)
        FWLog::appendLog("Unable to write the version marks in %@", versionFolder);
    return written;
}

std::optional<int> restoredFrom(const std::string& versionFolder, int number)
{
    const auto marks = platform::PropertyList::readDictionaryFile(marksFilePath(versionFolder));
    return marks ? restoredFromEntry(entryFor(*marks, versionKey(number))) : std::nullopt;
}

std::vector<VersionRecord> withMarks(const std::vector<VersionRecord>& records, const std::string& versionFolder)
{
    const auto marks = platform::PropertyList::readDictionaryFile(marksFilePath(versionFolder));
    if (!marks)
        return records;
    std::vector<VersionRecord> marked = records;
    for (VersionRecord& record : marked) {
        if (const std::optional<int> source = restoredFromEntry(entryFor(*marks, record.version)))
            record.changelist.insert(record.changelist.begin(),
                                     platform::stringWithFormat("Restored from version %i", *source));
    }
    return marked;
}

} // namespace reelkeep::VersionMarks
