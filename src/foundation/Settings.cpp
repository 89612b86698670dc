/*
 * Supplies the registered defaults and gives direct access to the settings file. An empty path
 * stands for a user without a home folder; each operation of SettingsFile checks it before
 * touching the file. Single-key changes go through rewrite, which like updateValues hands an edit
 * function to the property list update.
 */
#include "foundation/Settings.h"

#include "foundation/FWLocalPaths.h"
#include "platform/plist/PropertyList.h"

namespace reelkeep {

using platform::PlistValue;

std::optional<std::string> settingsFilePath()
{
    return appendingPathComponent(FWLocalPaths::prefsDirectory(true), SettingsKeys::kSettingsFileName);
}

std::string defaultStoragePath()
{
    return appendingPathComponent(FWLocalPaths::appSupportDirectory(true), "Fernwick/Reelkeep/Versions").value_or("");
}

// The storage path is worked out at each call and is an empty string without a home folder. The
// last two entries are booleans while the other switches are the integers 0 and 1.
std::vector<std::pair<std::string, PlistValue>> registeredDefaults()
{
    return {
        {"storagePath", defaultStoragePath()},
        {"xmlLimit", 5},
        {"currentDayCount", 3},
        {"currentBackupLimitSet", 0},
        {"currentBackupLimit", 30},
        {"oldBackupLimit", 30},
        {"oldBackupType", 0},
        {"oldBackupLimitSet", 1},
        {"oldBackupCount", 1},
        {"deleteBackupSet", 1},
        {"deleteBackupCount", 90},
        {"deleteBackupType", 0},
        {"removalType", 0},
        {"manageBackups", 1},
        {"backupManagementMinLimitSet", 1},
        {"backupManagementMinLimit", 25},
        {"removeDuplicates", 1},
        {"autosaveInterval", 15},
        {"autosaveEnabled", 0},
        {"SUCheckAtStartup", true},
        {"firstRun", true},
    };
}

SettingsFile::SettingsFile()
    : m_path(settingsFilePath().value_or("")), m_missing(platform::PropertyList::MissingFile::Create)
{
}

SettingsFile::SettingsFile(std::string path, platform::PropertyList::MissingFile missing)
    : m_path(std::move(path)), m_missing(missing)
{
}

std::optional<platform::PlistDictionary> SettingsFile::dictionary() const
{
    if (m_path.empty())
        return std::nullopt;
    return platform::PropertyList::readDictionaryFile(m_path);
}

bool SettingsFile::setValue(const std::string& key, const PlistValue& value) { return rewrite(key, &value); }

bool SettingsFile::removeValue(const std::string& key) { return rewrite(key, nullptr); }

// The missing home folder is reported as a Failure with code 0, so callers get one kind of answer
// for it and for read or write errors.
platform::Outcome SettingsFile::updateValues(const std::function<bool(platform::PlistDictionary&)>& change)
{
    if (m_path.empty())
        return platform::Failure{"the settings file", m_path, 0, "there is no home folder"};
    return platform::PropertyList::updateDictionaryFile(m_path, change, m_missing);
}

// A null value means removal; setValue passes the address of its reference, so it cannot ask for
// one by accident.
bool SettingsFile::rewrite(const std::string& key, const PlistValue* value)
{
    if (m_path.empty())
        return false;
    return bool(platform::PropertyList::updateDictionaryFile(
        m_path,
        [&](platform::PlistDictionary& dict) {
            if (value)
                dict[key] = *value;
            else
                dict.erase(key);
            // Answering true asks for the write, even when the erased key was not there.
            return true;
        },
        m_missing));
}

} // namespace reelkeep
