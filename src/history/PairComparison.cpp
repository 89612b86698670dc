/*
 * Compares two stored XML versions and remembers the resulting change lines in the project's
 * changelist cache. A comparison first looks for an entry with the same two file names and the
 * same comparison name. Failing that, the record source makes the lines, after which the cache
 * file is read, the pair's entry replaced and the whole dictionary written back. Lookup and
 * storing share one test of what makes an entry the same pair, so lines stored under three strings
 * are found under the same three. A cache that cannot be written does not change the lines
 * returned.
 */
#include "history/PairComparison.h"

#include "foundation/VersionRecord.h"
#include "history/ChangelistCacheFile.h"
#include "history/VersionFolderListing.h"
#include "history/VersionMarks.h"
#include "history/VersionRecordSource.h"
#include "platform/files/PathNames.h"

#include <algorithm>

namespace reelkeep::PairComparison {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

constexpr const char* kOlder = "older";
constexpr const char* kNewer = "newer";
constexpr const char* kComparison = "comparison";
constexpr const char* kLines = "lines";

// An entry that is not a dictionary matches nothing, so a foreign value in the section is passed
// over. Direction counts: lines kept with 00003 as older and 00007 as newer are not found for the
// pair the other way round.
bool isPair(const PlistValue& entry, const std::string& older, const std::string& newer, const std::string& comparison)
{
    const PlistDictionary* fields = entry.asDictionary();
    return fields && platform::stringForKey(*fields, kOlder, "") == older &&
           platform::stringForKey(*fields, kNewer, "") == newer &&
           platform::stringForKey(*fields, kComparison, "") == comparison;
}

PlistArray* section(PlistDictionary& cache)
{
    // The lookup creates a missing entry, and a value of another type is replaced, so the pointer
    // returned is to a real array. It points into the cache itself, which must outlive its use.
    PlistValue& value = cache[kSectionKey];
    if (!value.isArray())
        value = PlistArray{};
    return value.asArray();
}

void keepInCacheFile(const std::string& versionFolder, const std::string& older, const std::string& newer,
                     const std::string& comparison, const std::vector<std::string>& lines)
{
    const std::optional<std::string> path = ChangelistCacheFile::pathForProject(versionFolder);
    // Without the folder the lines are only not kept; the next comparison makes them again.
    if (!path || !ChangelistCacheFile::createCachesFolder())
        return;
    // Read after the comparison, so that what was saved while it ran is carried over when the
    // whole dictionary is written back.
    PlistDictionary cache = ChangelistCacheFile::readForProject(versionFolder).value_or(PlistDictionary{});
    keepLines(cache, older, newer, comparison, lines);
    // A cache left unwritten only costs the next comparison its time; the writer logs why.
    (void)ChangelistCacheFile::write(*path, cache);
}

} // namespace

std::optional<std::string> versionXmlFile(const std::string& versionFolder, int number)
{
    const std::string key = VersionMarks::versionKey(number);
    const std::vector<std::string> names = versionFolderListing(versionFolder, true);
    // Only the number and the extension decide, not the project name in front. Should several
    // files match, the first in the listing's sorted order is taken.
    const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
        return platform::pathExtension(name) == "xml" && VersionMarks::versionKeyOfFileName(name) == key;
    });
    if (found == names.end())
        return std::nullopt;
    return versionFolder + "/" + *found;
}

std::optional<std::vector<std::string>> keptLines(const PlistDictionary& cache, const std::string& older,
                                                  const std::string& newer, const std::string& comparison)
{
    const PlistValue* pairs = platform::valueForKey(cache, kSectionKey);
    if (!pairs || !pairs->isArray())
        return std::nullopt;
    for (const PlistValue& entry : *pairs->asArray()) {
        if (!isPair(entry, older, newer, comparison))
            continue;
        const PlistValue* kept = entry.find(kLines);
        // A matching entry without an array of lines counts as not kept, so the pair is compared
        // again and the entry replaced. An empty array is a real answer: the pair was compared and
        // has no change lines.
        if (!kept || !kept->isArray())
            return std::nullopt;
        std::vector<std::string> lines;
        for (const PlistValue& line : *kept->asArray())
            lines.push_back(line.stringValue());
        return lines;
    }
    return std::nullopt;
}

void keepLines(PlistDictionary& cache, const std::string& older, const std::string& newer,
               const std::string& comparison, const std::vector<std::string>& lines)
{
    PlistArray* pairs = section(cache);
    // Removing the old entry first leaves one per pair and comparison, which keptLines relies on
    // as it stops at the first match. Entries for the same pair under another comparison stay.
    std::erase_if(*pairs, [&](const PlistValue& entry) { return isPair(entry, older, newer, comparison); });
    PlistDictionary entry;
    entry[kOlder] = older;
    entry[kNewer] = newer;
    entry[kComparison] = comparison;
    entry[kLines] = PlistArray(lines.begin(), lines.end());
    pairs->emplace_back(std::move(entry));
}

std::optional<std::vector<std::string>> compare(const std::string& versionFolder, const std::string& olderXml,
                                                const std::string& newerXml, VersionRecordSource& records,
                                                Progress& progress, bool useCache)
{
    const std::string older = platform::lastPathComponent(olderXml);
    const std::string newer = platform::lastPathComponent(newerXml);
    // Asked once, so that the lookup and the storing use the same name.
    const std::string comparison = records.comparisonInUse();
    if (useCache) {
        const std::optional<PlistDictionary> cache = ChangelistCacheFile::readForProject(versionFolder);
        if (cache)
            if (std::optional<std::vector<std::string>> lines = keptLines(*cache, older, newer, comparison))
                return lines;
    }
    // The newer file goes first here, the reverse of this function's own parameter order.
    const std::optional<VersionRecord> record = records.changelistForFile(newerXml, olderXml, progress);
    // The remembered document serves runs over consecutive versions, which a freely chosen pair is
    // not. It is dropped before the failure check so that a failed comparison leaves none behind
    // either.
    records.forgetLastDocumentMemo();
    if (!record)
        return std::nullopt;
    if (useCache)
        keepInCacheFile(versionFolder, older, newer, comparison, record->changelist);
    return record->changelist;
}

} // namespace reelkeep::PairComparison
