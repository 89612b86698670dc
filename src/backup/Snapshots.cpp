/*
 * Stores a snapshot on request: finds the version folder through the settings file, takes the next
 * number and hands over to the version store. Both routes, export file and project, hold m_lock
 * from before the number is chosen until the store returns, so a second request sees the first
 * one's version. takeSnapshotForProject must not take the lock itself, since one thread cannot
 * lock a std::mutex twice.
 */
#include "backup/Snapshots.h"

#include "foundation/Settings.h"
#include "foundation/WindowBridge.h"
#include "backup/SettledExport.h"
#include "backup/VersionFolder.h"
#include "backup/VersionStore.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "foundation/TildePath.h"
#include "platform/files/AtomicFile.h"
#include "watch/FWProject.h"

#include <sys/stat.h>

namespace reelkeep {
namespace {

// Stops the window's snapshot indicator on every way out of a run, an exception included.
class StopIndicatorOnExit {
public:
    explicit StopIndicatorOnExit(WindowBridge& window) : m_window(window) {}
    ~StopIndicatorOnExit()
    {
        FWException::guard("-[AppController takeSnapshot:uuid:]", [this] {
            // The posted call refers to the window itself, not to this object, which is gone once
            // the destructor returns.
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
    FWException::guard("-[AppController takeSnapshotForProject:]", [&] {
        if (project.isExportFile())
            takeSnapshotOfExportFile(project.projectPath());
        else
            takeSnapshot(project.projectPath(), project.selectedUUID().value_or(""));
    });
}

void Snapshots::takeSnapshotOfExportFile(const std::string& exportPath)
{
    FWException::guard("-[AppController takeSnapshotOfExportFile:]", [&] {
        const std::lock_guard lock(m_lock);
        FWLog::appendLog("Taking snapshot for export file %@", exportPath);
        // Declared before the indicator starts, so a start that throws is still followed by a
        // stop. It is destroyed before the lock is released, so this run's stop is posted ahead of
        // the next run's start.
        const StopIndicatorOnExit stopIndicator(m_window);
        m_window.performOnMainThread([this] { m_window.startSnapshotIndicator(); }, true);
        storeExportFile(exportPath);
    });
}

void Snapshots::takeSnapshot(const std::string& projectPath, const std::string& uuid)
{
    FWException::guard("-[AppController takeSnapshot:uuid:]", [&] {
        const std::lock_guard lock(m_lock);
        FWLog::appendLog("Taking snapshot for project %@ uuid %@", projectPath, uuid);
        const StopIndicatorOnExit stopIndicator(m_window);
        m_window.performOnMainThread([this] { m_window.startSnapshotIndicator(); }, true);
        storeNextVersion(projectPath, uuid);
    });
}

std::optional<std::string> Snapshots::versionFolderFor(const std::string& path) const
{
    // Without a settings dictionary there is no folder and nothing is stored; the default storage
    // path applies when the dictionary exists but lacks storagePath.
    const auto settings = m_settingsFile.dictionary();
    if (!settings)
        return std::nullopt;
    return versionFolderForProject(storagePathFromSettings(*settings), path);
}

void Snapshots::storeNextVersion(const std::string& projectPath, const std::string& uuid)
{
    // The two true values let Final Cut Pro start and force the XML past the setting, gap and size
    // rules. With Show.00012.xml as the newest version file the number is 13.
    if (const auto versionFolder = versionFolderFor(projectPath))
        m_versionStore.backupProject(projectPath, *versionFolder, nextVersionNumber(*versionFolder), uuid, true, true);
}

void Snapshots::storeExportFile(const std::string& exportPath)
{
    const auto versionFolder = versionFolderFor(exportPath);
    const std::string file = expandTildeInPath(exportPath);
    std::string data;
    struct stat info {};
    // The date is taken before the read: after a save between the two, the export's own date is
    // still newer than the stored version's.
    if (!versionFolder || ::stat(file.c_str(), &info) != 0 || !platform::readWholeFile(file, data)) {
        FWLog::appendLog("Skipping export file %@ - it cannot be read", exportPath);
        return;
    }
    if (const auto failure = xmemlFailure(data)) {
        FWLog::appendLog("Skipping export file %@ - %@", exportPath, *failure);
        return;
    }
    m_versionStore.backupExportFile(exportPath, *versionFolder, nextVersionNumber(*versionFolder), data, info.st_mtim);
}

} // namespace reelkeep
