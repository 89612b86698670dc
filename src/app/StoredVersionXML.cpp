/*
 * Makes the missing XML for one stored version or for a list of them. Both paths find the sequence
 * chosen for the project, have the version store back the stored copy up again under its own
 * number and folder, and then update the changelist from the XML path beside the copy. The two
 * steps must keep that order, because the changelist reads what the backup exported. Progress
 * calls that change the display go through the window bridge to the main thread, while the work
 * stays on the calling thread.
 */
#include "app/StoredVersionXML.h"

#include "backup/VersionStore.h"
#include "fcp/FWAppleEvents.h"
#include "foundation/Progress.h"
#include "foundation/Settings.h"
#include "foundation/WindowBridge.h"
#include "history/ChangelistCache.h"
#include "platform/text/IntegerValue.h"
#include "platform/desktop/Workspace.h"
#include "support/FWLog.h"
#include "watch/WatchList.h"

#include <filesystem>

namespace reelkeep {

namespace {
constexpr const char* kFinalCutPro = "com.apple.FinalCutPro";

std::string folderOf(const std::string& file) { return std::filesystem::path(file).parent_path().string(); }

// Swaps the last extension and keeps the folder, so "Cut/Cut 3.fcp" gives "Cut/Cut 3.xml".
std::string xmlPathOf(const std::string& file) { return std::filesystem::path(file).replace_extension("xml").string(); }

// The changelist update inside a generation: its own start and end would take the generation's
// progress display down (and with it the Cancel button) before the generation ends. It shows
// nothing and stops when the generation is cancelled.
class NestedProgress final : public Progress {
public:
    explicit NestedProgress(const Progress& outer) : m_outer(outer) {}
    void startProgress() override {}
    void setDeterminateProgress(double) override {}
    void incrementProgressBar() override {}
    void updateProgressStatus(const std::string&) override {}
    void endProgress() override {}
    bool progressCancelled() const override { return m_outer.progressCancelled(); }

private:
    // Held by reference: the outer progress must outlive this object, which is why it is made as a
    // local inside one generation.
    const Progress& m_outer;
};
} // namespace

StoredVersionXML::StoredVersionXML(WindowBridge& window, WatchList& watchList, VersionStore& store,
                                   ChangelistCache& cache, Settings& settings)
    : m_window(window), m_watchList(watchList), m_store(store), m_cache(cache), m_settings(settings)
{
}

// Matches by name alone: for "Store/Cut.fcp/Cut 3.fcp" the folder name is "Cut.fcp", which is
// compared with the last component of each watched path. The list is read again first, so a
// sequence chosen since the last read counts.
std::string StoredVersionXML::selectedUUIDForVersionFile(const std::string& file)
{
    m_watchList.populateWatchFiles();
    const std::string folderName = std::filesystem::path(folderOf(file)).filename().string();
    for (const auto& project : m_watchList.fileArray())
        if (std::filesystem::path(project->projectPath()).filename().string() == folderName)
            return project->selectedUUID().value_or("");
    return {};
}

void StoredVersionXML::onMainThread(Progress& progress, void (Progress::*request)())
{
    // The lambda refers to progress by reference, so it must run before the caller's progress goes
    // away; the member pointer is copied.
    m_window.performOnMainThread([&progress, request] { (progress.*request)(); }, true);
}

void StoredVersionXML::backUpAgain(const std::string& file, int number, const std::string& uuid, Progress& progress)
{
    // The stored file is both the source and, through its folder and number, the place of the
    // result, so no new version number is used up.
    m_store.backupProject(file, folderOf(file), number, uuid, true, true);
    NestedProgress nested(progress);
    m_cache.updateChangelistForItem(xmlPathOf(file), nested);
}

std::string StoredVersionXML::generateFCPProjectXMLOnThread(const VersionRecord& record, Progress& progress)
{
    // The record keeps its version as text, while the store wants an int.
    const int number = static_cast<int>(integerValue(record.version));
    FWLog::appendLog("Generating XML on demand for project %@ revision %i...", record.file, number);
    const std::string uuid = selectedUUIDForVersionFile(record.file);
    onMainThread(progress, &Progress::startProgress);
    m_window.performOnMainThread([&progress] { progress.updateProgressStatus("Waiting for XML data..."); }, true);
    m_store.backupProject(record.file, folderOf(record.file), number, uuid, true, true);
    m_window.performOnMainThread([&progress] { progress.updateProgressStatus("Updating changelist..."); }, true);
    // The real progress would end its display when the changelist update ends; the wrapper leaves
    // that to the endProgress call below.
    NestedProgress nested(progress);
    m_cache.updateChangelistForItem(xmlPathOf(record.file), nested);
    onMainThread(progress, &Progress::endProgress);
    return folderOf(record.file);
}

std::optional<std::string> StoredVersionXML::generateXMLForAll(const std::vector<VersionRecord>& versions,
                                                               Progress& progress)
{
    // Leaves before startProgress, so an empty list never opens a progress display that would have
    // to be closed.
    if (versions.empty())
        return std::nullopt;
    FWLog::appendLog("Generating XML for all revisions...");
    onMainThread(progress, &Progress::startProgress);
    // One step for each record, including those skipped below: 12 records give a bar of 12.
    const auto steps = static_cast<double>(versions.size());
    m_window.performOnMainThread(
        [&progress, steps] {
            progress.setDeterminateProgress(steps);
            progress.updateProgressStatus("Generating XML data. This may take a while...");
        },
        true);
    // Looked up once, from the first record, and used for the whole list, so the records are
    // expected to belong to one project.
    const std::string uuid = selectedUUIDForVersionFile(versions.front().file);
    std::optional<std::string> folder;
    for (const VersionRecord& record : versions) {
        // Asked before folder is set, so a cancel ahead of the first version returns none, and one
        // ahead of the fourth returns the third's folder.
        if (progress.progressCancelled())
            break;
        folder = folderOf(record.file);
        // Records that do not end in lower-case ".fcp" have no project copy to export from; they
        // still count as a step.
        if (record.file.ends_with(".fcp"))
            backUpAgain(record.file, static_cast<int>(integerValue(record.version)), uuid, progress);
        onMainThread(progress, &Progress::incrementProgressBar);
    }
    onMainThread(progress, &Progress::endProgress);
    return folder;
}

void StoredVersionXML::checkForFCP7()
{
    // Major version 6 writes 0 to the setting; 7 leaves it as it stands, and nothing here turns it
    // back on.
    if (FWAppleEvents::finalCutProMajorVersion() <= 6)
        m_settings.setValue("autosaveEnabled", platform::PlistValue(0));
}

std::optional<std::string> StoredVersionXML::fcpBundlePath()
{
    return platform::Workspace::absolutePathForAppBundleWithIdentifier(kFinalCutPro);
}

} // namespace reelkeep
