#include "backup/BackupEngine.h"

namespace reelkeep {

BackupEngine::BackupEngine(WindowBridge& window, VersionStore::StoredVersionHook afterEachStoredFile)
    : m_versionStore(m_settingsFile, std::move(afterEachStoredFile)),
      m_snapshots(m_settingsFile, m_versionStore, window), m_autosave(m_settingsFile)
{
}

} // namespace reelkeep
