/*
 * Fills the retention rules from the settings dictionary, starting from the fallbacks in the
 * struct. Each lookup passes the member's present value as its fallback, so a missing key leaves
 * that rule unchanged.
 */
#include "retention/RetentionSettings.h"

#include "foundation/Settings.h"

namespace reelkeep {

namespace {

// Switches are on only for exactly 1, as the Preferences checkboxes store them.
bool isOn(const platform::PlistDictionary& settings, const char* key, bool fallback)
{
    // The fallback goes through the same comparison as 1 or 0; a stored 2 reads as off.
    return platform::integerForKey(settings, key, fallback ? 1 : 0) == 1;
}

} // namespace

RetentionSettings RetentionSettings::fromDictionary(const std::optional<platform::PlistDictionary>& settings)
{
    RetentionSettings rules;
    // Set before the early return, so that a pass without settings still has a folder to work on.
    rules.storagePath = defaultStoragePath();
    if (!settings)
        return rules;
    const platform::PlistDictionary& dict = *settings;
    using platform::integerForKey;
    rules.manageBackups = isOn(dict, "manageBackups", rules.manageBackups);
    rules.minLimitSet = isOn(dict, "backupManagementMinLimitSet", rules.minLimitSet);
    rules.minLimit = integerForKey(dict, "backupManagementMinLimit", rules.minLimit);
    rules.currentDayCount = integerForKey(dict, "currentDayCount", rules.currentDayCount);
    rules.currentBackupLimitSet = isOn(dict, "currentBackupLimitSet", rules.currentBackupLimitSet);
    // A negative number is taken as stored; the policy removes nothing by this cap when it meets
    // one.
    rules.currentBackupLimit = integerForKey(dict, "currentBackupLimit", rules.currentBackupLimit);
    rules.deleteBackupSet = isOn(dict, "deleteBackupSet", rules.deleteBackupSet);
    rules.deleteBackupCount = integerForKey(dict, "deleteBackupCount", rules.deleteBackupCount);
    rules.oldBackupType = integerForKey(dict, "oldBackupType", rules.oldBackupType);
    rules.oldBackupCount = integerForKey(dict, "oldBackupCount", rules.oldBackupCount);
    rules.oldBackupLimitSet = isOn(dict, "oldBackupLimitSet", rules.oldBackupLimitSet);
    rules.oldBackupLimit = integerForKey(dict, "oldBackupLimit", rules.oldBackupLimit);
    // BackupRemover deletes outright only for 1.
    rules.removalType = integerForKey(dict, "removalType", rules.removalType);
    rules.storagePath = platform::stringForKey(dict, "storagePath", rules.storagePath);
    return rules;
}

} // namespace reelkeep
