/*
 * Turns a folder listing and its changelist cache into the version list by looking up each name's
 * record. The result follows the order of the names, reversed at the end, so the names must come
 * in version order.
 */
#include "history/VersionList.h"

#include "platform/files/PathNames.h"

#include <algorithm>
#include <set>

namespace reelkeep {

namespace {

bool isProjectFileName(const std::string& name) { return platform::pathExtension(name) == "fcp"; }

} // namespace

VersionList versionListForFolder(const std::vector<std::string>& names, const platform::PlistDictionary& cache)
{
    const std::set<std::string> present(names.begin(), names.end());
    VersionList list;
    for (const std::string& name : names) {
        const bool projectFile = isProjectFileName(name);
        // With "Film.00003.fcp" and "Film.00003.xml" both present, the first is skipped here, even
        // if the cache has no record for the XML.
        if (projectFile && present.contains(platform::deletingPathExtension(name) + ".xml"))
            continue;
        const platform::PlistValue* value = platform::valueForKey(cache, name);
        std::optional<VersionRecord> record = value ? VersionRecord::fromPlist(*value) : std::nullopt;
        if (!record)
            continue;
        list.versions.push_back(std::move(*record));
        // Set only after a record was found, so a lone project file without a usable record does
        // not raise the flag.
        list.hasVersionWithoutXML = list.hasVersionWithoutXML || projectFile;
    }
    std::reverse(list.versions.begin(), list.versions.end()); // newest first
    return list;
}

} // namespace reelkeep
