#include "history/ChangelistCacheRepair.h"

#include "foundation/VersionRecord.h"
#include "history/ChangelistCacheFile.h"
#include "platform/files/PathNames.h"

#include <set>

namespace reelkeep {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

bool isXmlRecord(const PlistValue& value)
{
    if (!ChangelistCacheFile::isVersionRecord(value))
        return false;
    const PlistValue* type = value.find(VersionRecordKeys::kType);
    return type && type->isString() && *type->asString() == "xml";
}

void makeBaseVersion(PlistValue& record)
{
    if (PlistDictionary* fields = record.asDictionary())
        (*fields)[VersionRecordKeys::kChangelist] = PlistArray{PlistValue("(Base version)")};
}

// Takes out the XML records of the gone versions. The XML version after each run of gone ones was
// compared with one of them: it becomes the base version when no XML version is left before it,
// and otherwise loses its record so that the next refresh compares it with the version before.
void removeXmlRecords(PlistDictionary& cache, const std::set<std::string>& gone)
{
    bool afterGone = false;
    bool afterKept = false;
    for (auto entry = cache.begin(); entry != cache.end();) {
        if (!isXmlRecord(entry->second)) {
            ++entry;
        } else if (gone.contains(entry->first)) {
            entry = cache.erase(entry);
            afterGone = true;
        } else if (afterGone && afterKept) {
            entry = cache.erase(entry);
            afterGone = false;
        } else {
            if (afterGone)
                makeBaseVersion(entry->second);
            afterGone = false;
            afterKept = true;
            ++entry;
        }
    }
}

} // namespace

bool removeRecordFromCache(PlistDictionary& cache, const std::string& fileName)
{
    const auto removed = cache.find(fileName);
    if (removed == cache.end() || !ChangelistCacheFile::isVersionRecord(removed->second))
        return false;
    if (isXmlRecord(removed->second))
        removeXmlRecords(cache, {fileName});
    else
        cache.erase(removed);
    return true;
}

bool forgetVersionsRemovedOutside(PlistDictionary& cache, const std::vector<std::string>& names)
{
    if (names.empty())
        return false;
    const std::set<std::string> present(names.begin(), names.end());
    std::set<std::string> gone;
    for (const auto& [name, value] : cache)
        if (isXmlRecord(value) && !present.contains(name))
            gone.insert(name);
    if (gone.empty())
        return false;
    removeXmlRecords(cache, gone);
    return true;
}

void removeVersionFromCacheFile(const std::string& versionFile)
{
    const std::string versionFolder = platform::deletingLastPathComponent(versionFile);
    const auto cacheFile = ChangelistCacheFile::pathForProject(versionFolder);
    auto cache = ChangelistCacheFile::readForProject(versionFolder);
    if (cacheFile && cache && removeRecordFromCache(*cache, platform::lastPathComponent(versionFile)))
        // A cache left with the record is mended at its next refresh, which finds the version gone.
        (void)ChangelistCacheFile::write(*cacheFile, *cache);
}

} // namespace reelkeep
