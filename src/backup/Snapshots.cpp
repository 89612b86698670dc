/*
 * Stores a version on request, without the date checks of the processing pass, so an unchanged
 * project gets one too. Both entry points end in storeNextVersion, which reads the settings afresh
 * for each run, while the window shows an indicator for its duration.
 */
#include "backup/Snapshots.h"

#include "foundation/Settings.h"
#include "foundation/WindowBridge.h"
#include "backup/VersionFolder.h"
#include "backup/VersionStore.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "watch/FWProject.h"

namespace reelkeep {
namespace {

// Stops the window's snapshot indicator on every way out of a run, an exception included.
class StopIndicatorOnExit {
public:
    explicit StopIndicatorOnExit(WindowBridge& window) : m_window(window) {}
    ~StopIndicatorOnExit()
    {
        // A destructor that lets an exception out ends the program, so the request to the window
        // is guarded here.
        FWException::guard("-[AppController takeSnapshot:uuid:]", [this] {
            // The block captures the window itself and not this object, which may be gone by the
            // time the block runs.
            WindowBridge& window = m_window;
            window.performOnMainThread([&window] { window.stopSnapshotIndicator(); }, false);
        });
    }
    StopIndicatorOnExit(const StopIndicatorOnExit&) = delete;
    StopIndicatorOnExit& operator=(const StopIndicatorOnExit&) = delete;

private:
    WindowBridge& m_window;
};

} // namespace

Snapshots::Snapshots(const Settings& settingsFile, VersionStore& versionStore, WindowBridge& window)
    : m_settingsFile(settingsFile), m_versionStore(versionStore), m_window(window)
{
}

void Snapshots::takeSnapshotForProject(const FWProject& project)
{
    FWException::guard("-[AppController takeSnapshotForProject:]",
                       [&] { takeSnapshot(project.projectPath(), project.selectedUUID().value_or("")); });
}

void Snapshots::takeSnapshot(const std::string& projectPath, const std::string& uuid)
{
    FWException::guard("-[AppController takeSnapshot:uuid:]", [&] {
        // Held for the whole run: the next number depends on what the folder holds, and two runs
        // at once could choose the same one.
        const std::lock_guard lock(m_lock);
        FWLog::appendLog("Taking snapshot for project %@ uuid %@", projectPath, uuid);
        // Created before the indicator is started, so a start that throws is still followed by a
        // stop. Being declared after the lock, it is destroyed first, and the stop is requested
        // before another run can begin.
        const StopIndicatorOnExit stopIndicator(m_window);
        m_window.performOnMainThread([this] { m_window.startSnapshotIndicator(); }, true);
        storeNextVersion(projectPath, uuid);
    });
}

void Snapshots::storeNextVersion(const std::string& projectPath, const std::string& uuid)
{
    const auto settings = m_settingsFile.dictionary();
    // Without settings there is no storage root, so nothing is stored.
    if (!settings)
        return;
    const std::string versionFolder = versionFolderForProject(storagePathFromSettings(*settings), projectPath);
    m_versionStore.backupProject(projectPath, versionFolder, nextVersionNumber(versionFolder), uuid, true, true);
}

} // namespace reelkeep
