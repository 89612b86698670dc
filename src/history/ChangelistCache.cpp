/*
 * Keeps, for each version folder, a cache of change records made by comparing a version with the
 * XML before it. A refresh reads the cache, discards it when its stamps do not fit, fills in
 * missing records and writes it back if anything changed; with no earlier XML to compare with, it
 * computes the whole folder anew. Populating runs a refresh and gives the resulting list to the
 * window, while an item update touches one version and its successor. The work runs inside
 * exception guards, and progress, spinner, button and list updates go through the main-thread
 * hand-off.
 */
#include "history/ChangelistCache.h"

#include "foundation/ControllerState.h"
#include "foundation/FWLocalPaths.h"
#include "foundation/Progress.h"
#include "foundation/WindowBridge.h"
#include "history/ChangelistCacheFile.h"
#include "history/ChangelistCacheRepair.h"
#include "history/FolderRecords.h"
#include "history/VersionFolderListing.h"
#include "history/VersionList.h"
#include "history/VersionRecordSource.h"
#include "platform/text/AsciiCase.h"
#include "platform/diagnostics/Console.h"
#include "platform/files/FileManager.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"
#include "support/FWException.h"
#include "support/FWLog.h"

#include <algorithm>
#include <filesystem>

namespace reelkeep {

using platform::PlistDictionary;
using platform::PlistValue;

namespace {

// Both stamps sit in the same dictionary as the records, beside keys that are file names.
constexpr const char* kVersionKey = "version";
// Which comparison made the records; caches from before there was a choice were made by the designed one.
constexpr const char* kComparisonKey = "comparison";
constexpr const char* kComparisonBeforeChoice = "designed";

// A stamp that is missing or not a string counts as "designed", so an unstamped cache stays usable
// while that comparison is in use.
bool madeByComparison(const PlistDictionary& cache, const std::string& comparison)
{
    const PlistValue* stamp = platform::valueForKey(cache, kComparisonKey);
    return (stamp && stamp->isString() ? *stamp->asString() : std::string(kComparisonBeforeChoice)) == comparison;
}

} // namespace

ChangelistCache::ChangelistCache(WindowBridge& window, VersionRecordSource& records,
                                 std::optional<std::string> programVersion)
    : m_window(window), m_records(records), m_programVersion(std::move(programVersion))
{
}

// Failure and cancellation both become none here; populate calls refresh itself because it must
// tell them apart.
std::optional<PlistDictionary> ChangelistCache::cacheForProject(const std::string& versionFolder, Progress& progress)
{
    PlistDictionary cache;
    if (refresh(versionFolder, cache, progress) != Refresh::Done)
        return std::nullopt;
    return cache;
}

ChangelistCache::Refresh ChangelistCache::refresh(const std::string& versionFolder, PlistDictionary& cache,
                                                  Progress& progress)
{
    // Starts as Failed, so guarded work that ends before assigning an outcome is not taken for
    // success.
    Refresh outcome = Refresh::Failed;
    FWException::guard("-[AppController cacheForProject:]",
                       [&] { outcome = refreshCache(versionFolder, cache, progress); });
    // The remembered document only helps within one refresh.
    m_records.forgetLastDocument();
    return outcome;
}

// The file is written only on the way to Done. After Failed or Cancelled it keeps its former
// contents, and the caller must not use the dictionary, which may be half updated.
ChangelistCache::Refresh ChangelistCache::refreshCache(const std::string& versionFolder, PlistDictionary& cache,
                                                       Progress& progress)
{
    if (const platform::Outcome created = ChangelistCacheFile::createCachesFolder(); !created) {
        const std::string error = created.failure().text();
        m_window.reportFailure({"Unable to create cache folder", error,
                                platform::stringWithFormat("Unable to create cache folder: %@", error)});
        return Refresh::Failed;
    }
    const std::string cacheFile = ChangelistCacheFile::pathForProject(versionFolder).value_or("");
    // Without a readable cache the dictionary is empty; the first listed name is then missing with
    // no XML before it, which leads to the full computation below.
    cache = ChangelistCacheFile::readForProject(versionFolder).value_or(PlistDictionary{});
    if (!matchesProgramVersion(cache)) {
        FWLog::appendLog("Cache version does not match application version. Resetting cache...");
        cache.clear();
    }
    const std::string comparison = m_records.comparisonInUse();
    // The emptiness test matters: a cache just cleared has no stamp, would count as "designed" and
    // could log a second reset.
    if (!cache.empty() && !madeByComparison(cache, comparison)) {
        FWLog::appendLog("Cache was made by another comparison. Resetting cache...");
        cache.clear();
    }

    const std::vector<std::string> names = versionFolderListing(versionFolder, true);
    // A version removed outside the program: the lines that were compared with it are made again.
    bool changed = forgetVersionsRemovedOutside(cache, names);
    bool recomputed = false;
    // The nearest XML before the current name, whether or not its record was cached. With
    // 00001.xml and 00002.xml cached and 00003.xml new, only 00003.xml is compared, against
    // 00002.xml.
    std::optional<std::string> lastXmlFile;
    for (const std::string& name : names) {
        const std::string path = appendingPathComponent(versionFolder, name);
        if (!cache.contains(name)) {
            if (!lastXmlFile) {
                // Nothing to compare the first missing version with: start over from the first file.
                auto records = changelistForProject(versionFolder, progress);
                if (!records) {
                    // Cancelling also yields no records, so it is checked first; otherwise the
                    // user's own request would be reported as an error.
                    if (progress.progressCancelled())
                        return Refresh::Cancelled;
                    m_window.reportFailure({"Unable to get change data", "Please report this bug to Fernwick.",
                                            "Unable to get change data. Please report this bug to Fernwick.",
                                            FailureReport::Where::LogAndConsole});
                    return Refresh::Failed;
                }
                // The new records replace the whole dictionary, so no remaining name needs a look.
                cache = std::move(*records);
                recomputed = true;
                break;
            }
            // A version that yields no record stays out of the cache and is tried again at the
            // next refresh.
            if (auto record = m_records.changelistForFile(path, lastXmlFile, progress)) {
                cache[name] = record->toPlist();
                changed = true;
            }
        }
        // Only XML files move the comparison base: with 00002.fcp between 00001.xml and 00003.xml,
        // the last is compared with 00001.xml.
        if (name.ends_with(".xml"))
            lastXmlFile = path;
    }

    if (recomputed || changed) {
        // The stamps go in last because a full computation has replaced the dictionary and any
        // stamps in it. Without a known program version none is written, and the next refresh
        // starts from nothing.
        if (m_programVersion)
            cache[kVersionKey] = *m_programVersion;
        cache[kComparisonKey] = comparison;
        // A cache that cannot be written is computed again at the next look; the records are returned.
        (void)ChangelistCacheFile::write(cacheFile, cache);
    }
    return Refresh::Done;
}

std::optional<PlistDictionary> ChangelistCache::changelistForProject(const std::string& versionFolder,
                                                                     Progress& progress)
{
    std::optional<PlistDictionary> records;
    FWException::guard("-[AppController changelistForProject:]",
                       [&] { records = computeAllRecords(versionFolder, progress); });
    // Placed after the guard so that the progress display is closed when the computation fails
    // too. The call does not wait, so the Progress object must live until the main thread has run
    // it.
    onMainThread(progress, &Progress::endProgress, false);
    return records;
}

std::optional<PlistDictionary> ChangelistCache::computeAllRecords(const std::string& versionFolder, Progress& progress)
{
    // Hidden names are kept here: they simply yield no record.
    const std::vector<std::string> names = versionFolderListing(versionFolder, false);
    // Waits, so that the display has started before the maximum is set and the records are
    // computed.
    onMainThread(progress, &Progress::startProgress, true);
    // The bar becomes determinate from two names up, with one unit for each name: 12 names give a
    // maximum of 12.
    if (names.size() > 1) {
        const auto maximum = static_cast<double>(names.size());
        m_window.performOnMainThread([&progress, maximum] { progress.setDeterminateProgress(maximum); }, true);
    }
    return FolderRecords(m_window, m_records, m_threadLimit).compute(versionFolder, names, progress);
}

void ChangelistCache::updateChangelistForItem(const std::string& xmlPath, Progress& progress)
{
    FWException::guard("-[AppController updateChangelistForItem:]", [&] { updateRecords(xmlPath, progress); });
}

// Renews the record of one XML and of the XML after it, since the successor's lines depend on what
// precedes it. With 00001.xml and 00003.xml present, adding 00002.xml compares 00002 with 00001
// and then 00003 with 00002. Other records stay as they were read.
void ChangelistCache::updateRecords(const std::string& xmlPath, Progress& progress)
{
    if (const platform::Outcome created = ChangelistCacheFile::createCachesFolder(); !created) {
        const std::string error = created.failure().text();
        m_window.reportFailure({"Unable to create cache folder", error,
                                platform::stringWithFormat("Unable to create cache folder: %@", error),
                                FailureReport::Where::Console});
        return;
    }
    const std::string versionFolder = platform::deletingLastPathComponent(xmlPath);
    const std::string cacheFile = ChangelistCacheFile::pathForProject(versionFolder).value_or("");
    PlistDictionary cache = ChangelistCacheFile::readForProject(versionFolder).value_or(PlistDictionary{});

    std::vector<std::string> xmlNames = platform::FileManager::contentsOfDirectory(versionFolder);
    std::erase_if(xmlNames, [](const std::string& name) { return !platform::endsWithIgnoringCase(name, ".xml"); });
    // The neighbours are taken from this order, so the sort must come before the search.
    std::sort(xmlNames.begin(), xmlNames.end(), caseInsensitiveLess);

    const std::string itemName = platform::lastPathComponent(xmlPath);
    std::optional<std::string> previousXmlFile;
    std::optional<std::string> nextXmlName;
    // An item not in the listing has no neighbours: it is compared with nothing and no successor
    // is renewed.
    if (auto item = std::find(xmlNames.begin(), xmlNames.end(), itemName); item != xmlNames.end()) {
        if (item != xmlNames.begin())
            previousXmlFile = appendingPathComponent(versionFolder, *std::prev(item));
        if (std::next(item) != xmlNames.end())
            nextXmlName = *std::next(item);
    }

    // When no record comes back, an earlier one under this name is kept.
    if (auto record = m_records.changelistForFile(xmlPath, previousXmlFile, progress))
        cache[itemName] = record->toPlist();
    if (nextXmlName) {
        if (auto record =
                m_records.changelistForFile(appendingPathComponent(versionFolder, *nextXmlName), xmlPath, progress))
            cache[*nextXmlName] = record->toPlist();
    }
    // A cache that cannot be written is computed again at the next look.
    (void)ChangelistCacheFile::write(cacheFile, cache);
}

std::optional<std::vector<VersionRecord>>
ChangelistCache::populateChangeListForProject(const std::string& versionFolder, Progress& progress)
{
    std::optional<std::vector<VersionRecord>> versions;
    FWException::guard("-[AppController populateChangeListForProject:]",
                       [&] { versions = populate(versionFolder, progress); });
    // Runs after the guard, so the spinner also stops when populating fails or is cancelled. It
    // need not wait, as the work captures no local variable.
    m_window.performOnMainThread([this] { m_window.setSpinnerRunning(false); }, false);
    FWLog::appendLog("Finished populating changelist for project %@.", versionFolder);
    return versions;
}

std::optional<std::vector<VersionRecord>> ChangelistCache::populate(const std::string& versionFolder,
                                                                    Progress& progress)
{
    FWLog::appendLog("Populating changelist for project: %@", versionFolder);
    m_window.performOnMainThread([this] { m_window.setSpinnerRunning(true); }, true);

    PlistDictionary cache;
    const Refresh outcome = refresh(versionFolder, cache, progress);
    if (outcome != Refresh::Done) {
        // A cancelled refresh ends quietly, because the user asked for it; only a failure is
        // reported.
        if (outcome == Refresh::Cancelled)
            return std::nullopt;
        m_window.reportFailure({"Unable to load cache", "Reelkeep was unable to determine version information.",
                                "Unable to load cache. Reelkeep was unable to determine version information."});
        return std::nullopt;
    }

    // The folder is listed again after the refresh, and the list is built from these names
    // together with the refreshed records.
    VersionList list = versionListForFolder(versionFolderListing(versionFolder, true), cache);
    m_records.forgetLastDocumentMemo();
    // One of the two requests is sent each time, so the button does not keep the state of the
    // project shown before.
    onMainThread(list.hasVersionWithoutXML ? &WindowBridge::enableGenerateXMLButton
                                           : &WindowBridge::disableGenerateXMLButton,
                 true);
    // The wait is required: the work refers to the local list, which is moved from in the return
    // that follows.
    m_window.performOnMainThread([this, &list] { m_window.updateVersionArray(list.versions); }, true);
    return std::move(list.versions);
}

// Deletes the cache files themselves; each folder's records are computed anew at its next refresh.
// A missing caches folder or one that cannot be listed ends the work without a message.
void ChangelistCache::invalidateAllCaches()
{
    FWException::guard("-[AppController invalidateAllCaches]", [] {
        FWLog::appendLog("Invalidating all caches...");
        const auto folder = ChangelistCacheFile::cachesFolder();
        if (!folder)
            return;
        const auto names = platform::FileManager::readDirectory(*folder);
        if (!names)
            return;
        for (const std::string& name : *names) {
            const std::string path = appendingPathComponent(*folder, name);
            std::error_code ignored;
            // Only files ending in ".cache.plist" are removed; other files and folders stay.
            if (!name.ends_with(".cache.plist") || std::filesystem::is_directory(path, ignored))
                continue;
            // A file that cannot be removed is logged and the loop goes on with the rest.
            if (const platform::Outcome removed = platform::FileManager::removeItem(path); !removed)
                FWLog::appendLog("Unable to remove file: %@", removed.failure().text());
        }
    });
}

// False when either side is unknown, so an empty cache also counts as a mismatch, and without a
// program version no cache is ever accepted.
bool ChangelistCache::matchesProgramVersion(const PlistDictionary& cache) const
{
    const PlistValue* stamp = platform::valueForKey(cache, kVersionKey);
    return m_programVersion && stamp && stamp->isString() && *stamp->asString() == *m_programVersion;
}

void ChangelistCache::onMainThread(void (WindowBridge::*request)(), bool wait)
{
    m_window.performOnMainThread([this, request] { (m_window.*request)(); }, wait);
}

// The work holds a reference to the progress object, not a copy; a caller that passes wait as
// false must keep the object alive until the call has run.
void ChangelistCache::onMainThread(Progress& progress, void (Progress::*request)(), bool wait)
{
    m_window.performOnMainThread([&progress, request] { (progress.*request)(); }, wait);
}

} // namespace reelkeep
