/*
 * Maps a version folder to one property-list file and moves cache dictionaries between the two.
 * pathForProject joins the caches folder, the folder's name and a digest, and readForProject tries
 * that path first. When no such file exists it falls back to the file under the plain name, picks
 * out this folder's entries and writes them to the new path. No state is held between calls, so
 * each one works out its paths again.
 */
#include "history/ChangelistCacheFile.h"

#include "foundation/FWLocalPaths.h"
#include "foundation/VersionRecord.h"
#include "platform/files/FileManager.h"
#include "platform/files/FittedName.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"
#include "platform/plist/PropertyList.h"
#include "platform/files/ResolvedPath.h"
#include "support/FWLog.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <filesystem>

namespace reelkeep {
namespace {

constexpr const char* kSuffix = ".cache.plist";
// Must agree with the width in digestOf's format, since both the buffer there and the name budget
// in pathForProject are computed from it.
constexpr std::size_t kDigestLength = 16;

// The folder's stable digest in sixteen hexadecimal digits.
std::string digestOf(const std::string& text)
{
    // One byte more than the digits for the terminating null. The format pads with zeros, so a
    // digest of 255 still fills all sixteen places, as 00000000000000ff.
    char hex[kDigestLength + 1];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(platform::stableDigest(text)));
    return hex;
}

std::optional<std::string> legacyPathForProject(const std::string& versionFolder)
{
    const auto folder = ChangelistCacheFile::cachesFolder();
    if (!folder)
        return std::nullopt;
    // Only the last path component enters this name, so folders of the same name in different
    // places share the file and its records have to be sorted by folder.
    return *folder + platform::stringWithFormat("/%@.cache.plist", platform::lastPathComponent(versionFolder));
}

// The records of the old shared cache that belong to files of this version folder.
platform::PlistDictionary recordsOfFolder(const platform::PlistDictionary& legacy, const std::string& versionFolder,
                                          bool& othersLeft)
{
    const std::string folder = platform::resolvingSymlinksInPath(versionFolder);
    platform::PlistDictionary own;
    othersLeft = false;
    for (const auto& [name, value] : legacy) {
        // Stamps describe the whole cache, so they are copied along and don't count as something
        // left behind for another folder.
        if (!ChangelistCacheFile::isVersionRecord(value)) {
            own.emplace(name, value);
            continue;
        }
        const std::string file = platform::stringForKey(*value.asDictionary(), VersionRecordKeys::kFile, "");
        // Links are resolved on both sides, so a record made through a linked path still matches.
        // A record without a file path counts as another folder's and so keeps the old file in
        // place.
        if (!file.empty() && platform::resolvingSymlinksInPath(platform::deletingLastPathComponent(file)) == folder)
            own.emplace(name, value);
        else
            othersLeft = true;
    }
    return own;
}

} // namespace

std::optional<std::string> ChangelistCacheFile::cachesFolder()
{
    return appendingPathComponent(FWLocalPaths::appSupportDirectory(true), "Fernwick/Reelkeep/Caches");
}

std::optional<std::string> ChangelistCacheFile::pathForProject(const std::string& versionFolder)
{
    auto folder = cachesFolder();
    if (!folder)
        return std::nullopt;
    // Resolving links first gives one digest for a folder whichever linked path leads to it.
    const std::string digest = digestOf(platform::resolvingSymlinksInPath(versionFolder));
    // What the file-name limit leaves for the folder's name after the dot, the digest and the
    // suffix: with a limit of 255 that is 255 - 1 - 16 - 12 = 226.
    const std::size_t room = NAME_MAX - 1 - kDigestLength - std::char_traits<char>::length(kSuffix);
    return *folder + "/" + platform::cutBetweenCharacters(platform::lastPathComponent(versionFolder), room) + "." +
           digest + kSuffix;
}

platform::Outcome ChangelistCacheFile::createCachesFolder()
{
    auto folder = cachesFolder();
    if (!folder)
        return platform::Failure{"No home folder for the caches folder", ""};
    return platform::FileManager::createDirectory(*folder);
}

std::optional<platform::PlistDictionary> ChangelistCacheFile::readForProject(const std::string& versionFolder)
{
    const auto path = pathForProject(versionFolder);
    if (!path)
        return std::nullopt;
    if (auto cache = read(*path))
        return cache;
    std::error_code ignored;
    const auto legacyPath = legacyPathForProject(versionFolder);
    // A file that exists under the new name but can't be read ends the search here, so the old
    // cache is never written over it.
    if (!legacyPath || std::filesystem::exists(*path, ignored))
        return std::nullopt;
    const auto legacy = read(*legacyPath);
    if (!legacy)
        return std::nullopt;
    bool othersLeft = false;
    platform::PlistDictionary own = recordsOfFolder(*legacy, versionFolder, othersLeft);
    // Stamps alone aren't worth taking over: without a record of this folder the result is none,
    // and neither file is touched.
    if (std::none_of(own.begin(), own.end(), [](const auto& entry) { return isVersionRecord(entry.second); }))
        return std::nullopt;
    // The write comes first, so the old file goes only once its records are saved. If writing
    // fails, the records are still returned and the next read tries the takeover again.
    if (write(*path, own) && !othersLeft)
        std::filesystem::remove(*legacyPath, ignored);
    return own;
}

std::optional<platform::PlistDictionary> ChangelistCacheFile::read(const std::string& path)
{
    return platform::PropertyList::readDictionaryFile(path);
}

bool ChangelistCacheFile::write(const std::string& path, const platform::PlistDictionary& cache)
{
    platform::Outcome written = platform::PropertyList::writeFile(path, platform::PlistValue(cache));
    if (written)
        return true;
    FWLog::appendLog("Unable to write cache file %@: %@", path, written.failure().text());
    return false;
}

void ChangelistCacheFile::remove(const std::string& path)
{
    // Taking an error code selects the overload that reports failure through it instead of
    // throwing, so a missing file passes quietly.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace reelkeep
