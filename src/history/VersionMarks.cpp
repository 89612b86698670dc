/*
 * Reads and changes the marks file of a version folder, a dictionary of one small dictionary per
 * version. The setters go through one update routine that finds or creates the version's entry,
 * applies the change and logs a failure. The readers load the file anew at each call and hold
 * nothing between calls, and a file that cannot be read counts as one without marks. Both sides
 * depend on the same five-digit key, which is also what links an entry to a version record or a
 * file name.
 */
#include "history/VersionMarks.h"

#include "foundation/FWLocalPaths.h"
#include "platform/plist/PropertyList.h"
#include "platform/text/Format.h"
#include "support/FWLog.h"

#include <functional>

namespace reelkeep::VersionMarks {
namespace {

const platform::PlistDictionary* entryFor(const platform::PlistDictionary& marks, const std::string& version)
{
    const platform::PlistValue* entry = platform::valueForKey(marks, version);
    return entry ? entry->asDictionary() : nullptr;
}

// Zero stands for no mark: a missing entry, a missing key and a stored 0 or negative number all
// give none.
std::optional<int> restoredFromEntry(const platform::PlistDictionary* entry)
{
    const std::int64_t source = entry ? platform::integerForKey(*entry, kRestoredFrom, 0) : 0;
    return source > 0 ? std::optional<int>(static_cast<int>(source)) : std::nullopt;
}

// Only the number 1 counts as kept; a missing entry or key reads as 0.
bool isKeptEntry(const platform::PlistDictionary* entry)
{
    return entry && platform::integerForKey(*entry, kKeep, 0) == 1;
}

std::string noteOfEntry(const platform::PlistDictionary* entry)
{
    const platform::PlistValue* note = entry ? platform::valueForKey(*entry, kNote) : nullptr;
    const std::string* text = note ? note->asString() : nullptr;
    return text ? *text : std::string();
}

// Changes one version's entry under the file's lock; an entry left empty is dropped.
bool updateEntry(const std::string& versionFolder, int number,
                 const std::function<void(platform::PlistDictionary&)>& change)
{
    const platform::Outcome written = platform::PropertyList::updateDictionaryFile(
        marksFilePath(versionFolder), [&](platform::PlistDictionary& marks) {
            // Creates the entry for a version without marks. A value of another type is replaced
            // by an empty dictionary, so the pointer used below is not null.
            platform::PlistValue& entry = marks[versionKey(number)];
            if (!entry.asDictionary())
                entry = platform::PlistDictionary{};
            change(*entry.asDictionary());
            // Happens, for example, when setKept with false clears a version's only mark. The
            // entry is a reference into marks, so nothing may use it after the erase.
            if (entry.asDictionary()->empty())
                marks.erase(versionKey(number));
            return true;
        });
    if (!written)
        FWLog::appendLog("Unable to write the version marks in %@: %@", versionFolder, written.failure().text());
    return bool(written);
}

// The wording must stay in step with isMarkLine, which knows these lines by their text alone. A
// null entry gives no lines, as each helper accepts null.
std::vector<std::string> markLines(const platform::PlistDictionary* entry)
{
    std::vector<std::string> lines;
    if (const std::string note = noteOfEntry(entry); !note.empty())
        lines.push_back(platform::stringWithFormat("Note: %@", note));
    if (isKeptEntry(entry))
        lines.emplace_back("Kept forever");
    if (const std::optional<int> source = restoredFromEntry(entry))
        lines.push_back(platform::stringWithFormat("Restored from version %i", *source));
    return lines;
}

} // namespace

// The note and the restored line are tested by their beginnings, since what follows varies; "Kept
// forever" must match whole.
bool isMarkLine(const std::string& line)
{
    return line.starts_with("Note: ") || line == "Kept forever" || line.starts_with("Restored from version ");
}

std::string marksFilePath(const std::string& versionFolder) { return appendingPathComponent(versionFolder, kFileName); }

std::string versionKey(int number)
{
    std::string digits = std::to_string(number);
    // 8 has one digit and gets four zeros, "00008"; 123456 stays as it is. The size test also
    // keeps the unsigned subtraction from wrapping.
    return digits.size() < 5 ? std::string(5 - digits.size(), '0') + digits : digits;
}

std::string versionKeyOfFileName(const std::string& name)
{
    const std::size_t extension = name.rfind('.');
    // A dot at position 0 is turned away here because extension - 1 would wrap below and the
    // search would cover the whole name, giving "xml" for ".xml".
    if (extension == std::string::npos || extension == 0)
        return {};
    const std::size_t number = name.rfind('.', extension - 1);
    // In "Film.00012.xml" the dots are at 4 and 10, so five characters are taken from position 5.
    return number == std::string::npos ? std::string() : name.substr(number + 1, extension - number - 1);
}

bool markRestored(const std::string& versionFolder, int number, int source)
{
    return updateEntry(versionFolder, number, [&](platform::PlistDictionary& entry) {
        // Replaces an earlier source and leaves the version's other marks alone.
        entry[kRestoredFrom] = static_cast<std::int64_t>(source);
    });
}

bool setKept(const std::string& versionFolder, int number, bool kept)
{
    return updateEntry(versionFolder, number, [&](platform::PlistDictionary& entry) {
        if (kept)
            entry[kKeep] = static_cast<std::int64_t>(1);
        else
            entry.erase(kKeep);
    });
}

bool setNote(const std::string& versionFolder, int number, const std::string& note)
{
    return updateEntry(versionFolder, number, [&](platform::PlistDictionary& entry) {
        if (note.empty())
            entry.erase(kNote);
        else
            entry[kNote] = note;
    });
}

std::optional<int> restoredFrom(const std::string& versionFolder, int number)
{
    const auto marks = platform::PropertyList::readDictionaryFile(marksFilePath(versionFolder));
    return marks ? restoredFromEntry(entryFor(*marks, versionKey(number))) : std::nullopt;
}

std::string noteOf(const std::string& versionFolder, int number)
{
    const auto marks = platform::PropertyList::readDictionaryFile(marksFilePath(versionFolder));
    return marks ? noteOfEntry(entryFor(*marks, versionKey(number))) : std::string();
}

std::set<std::string> keptVersions(const std::string& versionFolder)
{
    std::set<std::string> kept;
    const auto marks = platform::PropertyList::readDictionaryFile(marksFilePath(versionFolder));
    if (!marks)
        return kept;
    for (const auto& [version, entry] : *marks)
        if (isKeptEntry(entry.asDictionary()))
            kept.insert(version);
    return kept;
}

std::vector<VersionRecord> withMarks(const std::vector<VersionRecord>& records, const std::string& versionFolder)
{
    const auto marks = platform::PropertyList::readDictionaryFile(marksFilePath(versionFolder));
    if (!marks)
        return records;
    std::vector<VersionRecord> marked = records;
    for (VersionRecord& record : marked) {
        // The record's version is looked up as it stands, so it must have the padded form that
        // versionKey makes. The file is read once for all records, and the lines go into the copy,
        // not the caller's records.
        const std::vector<std::string> lines = markLines(entryFor(*marks, record.version));
        record.changelist.insert(record.changelist.begin(), lines.begin(), lines.end());
    }
    return marked;
}

} // namespace reelkeep::VersionMarks
