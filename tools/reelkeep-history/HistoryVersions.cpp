/*
 * Gets a folder's version list by one of two routes, both built on ChangelistCache. The cached
 * route needs the caches folder first and hands over the bundle's version as the stamp; the
 * uncached one asks for the change records directly and joins them with the folder's listing. Both
 * return none on failure and stay silent about it when progress was cancelled.
 */
#include "HistoryVersions.h"

#include "foundation/Progress.h"
#include "history/ChangelistCache.h"
#include "history/ChangelistCacheFile.h"
#include "history/ProgramVersion.h"
#include "history/VersionFolderListing.h"
#include "history/VersionList.h"
#include "history/VersionRecordSource.h"
#include "platform/desktop/Bundle.h"

#include <filesystem>
#include <ostream>

namespace reelkeep {
namespace {

namespace fs = std::filesystem;

// The bundle beside the tools folder: build/Reelkeep.app in the build tree, lib/reelkeep/Reelkeep.app
// in an installed one.
std::string bundleBesideTools()
{
    // The first parent_path drops the program's name, the second the folder it lies in:
    // build/tools/reelkeep-history gives build/Reelkeep.app.
    return (fs::path(platform::Bundle::executablePath()).parent_path().parent_path() / "Reelkeep.app").string();
}

} // namespace

HistoryVersions::HistoryVersions(WindowBridge& window, VersionRecordSource& records, Progress& progress,
                                 std::ostream& errors)
    : m_window(window), m_records(records), m_progress(progress), m_errors(errors)
{
}

std::optional<std::vector<VersionRecord>> HistoryVersions::versions(const std::string& folder, bool useCache)
{
    return useCache ? cachedVersions(folder) : uncachedVersions(folder);
}

std::optional<std::vector<VersionRecord>> HistoryVersions::cachedVersions(const std::string& folder)
{
    // The refresh would only log why; the terminal user is told here.
    if (const platform::Outcome created = ChangelistCacheFile::createCachesFolder(); !created) {
        fail("Unable to create cache folder: " + created.failure().text());
        return std::nullopt;
    }
    const std::string bundle = bundleBesideTools();
    const std::optional<std::string> programVersion = programVersionOfBundle(bundle);
    // A missing bundle version is told but does not stop the work: fail only prints, and the empty
    // optional goes on to the cache.
    if (!programVersion)
        fail("no version in " + bundle + "; the cache is rebuilt and left unstamped");
    ChangelistCache cache(m_window, m_records, programVersion);
    std::optional<std::vector<VersionRecord>> versions = cache.populateChangeListForProject(folder, m_progress);
    if (!versions && !m_progress.progressCancelled())
        fail(folder + ": Unable to load cache. Reelkeep was unable to determine version information.");
    return versions;
}

std::optional<std::vector<VersionRecord>> HistoryVersions::uncachedVersions(const std::string& folder)
{
    ChangelistCache cache(m_window, m_records, std::nullopt);
    const std::optional<platform::PlistDictionary> records = cache.changelistForProject(folder, m_progress);
    // Done before the result is looked at, so that the memo is dropped on failure and cancellation
    // as well as on success.
    m_records.forgetLastDocumentMemo();
    if (!records) {
        if (!m_progress.progressCancelled())
            fail(folder + ": Unable to get change data. Please report this bug to Fernwick.");
        return std::nullopt;
    }
    // The records hold the changes and the listing the files present; the version list is made
    // from both.
    return versionListForFolder(versionFolderListing(folder, true), *records).versions;
}

void HistoryVersions::fail(const std::string& message) { m_errors << "reelkeep-history: " << message << '\n'; }

} // namespace reelkeep
