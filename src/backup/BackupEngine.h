#pragma once

#include "foundation/Settings.h"
#include "backup/Autosave.h"
#include "backup/Snapshots.h"
#include "backup/VersionStore.h"

namespace reelkeep {

class FinalCutProBridge;
class WindowBridge;

// The version store, snapshots and autosave of one controller. They read the settings file
// directly in every mode (snapshots run on workers even beside the window's defaults store). The
// window must outlive this object.
class BackupEngine {
public:
    BackupEngine(WindowBridge& window, FinalCutProBridge& finalCutPro,
                 VersionStore::StoredVersionHook afterEachStoredFile);
    BackupEngine(const BackupEngine&) = delete;
    BackupEngine& operator=(const BackupEngine&) = delete;

    // The settings file the backup code reads directly, in every mode.
    const Settings& settingsFile() const { return m_settingsFile; }
    VersionStore& versionStore() { return m_versionStore; }
    Snapshots& snapshots() { return m_snapshots; }
    Autosave& autosave() { return m_autosave; }

private:
    SettingsFile m_settingsFile;
    VersionStore m_versionStore;
    Snapshots m_snapshots;
    Autosave m_autosave;
};

} // namespace reelkeep
