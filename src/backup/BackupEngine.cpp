/*
 * Members are built in declaration order, so the settings file exists before the store, and both
 * before the snapshots that receive them.
 */
#include "backup/BackupEngine.h"

namespace reelkeep {

BackupEngine::BackupEngine(WindowBridge& window, FinalCutProBridge& finalCutPro,
                           VersionStore::StoredVersionHook afterEachStoredFile)
    : m_versionStore(m_settingsFile, finalCutPro, std::move(afterEachStoredFile)),
      m_snapshots(m_settingsFile, m_versionStore, window), m_autosave(m_settingsFile, finalCutPro)
{
}

} // namespace reelkeep
