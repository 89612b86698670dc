/*
 * Locates the settings file, supplies the registered defaults, and reads or changes the file as
 * one whole property list. SettingsFile keeps only the path and no copy of the contents, so each
 * read goes to the disk and sees what was last written. Setting and removing a value share one
 * read, change and write cycle.
 */
#include "app/Settings.h"

#include "app/FWLocalPaths.h"
#include "platform/PropertyList.h"

#include <filesystem>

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

std::vector<std::pair<std::string, PlistValue>> registeredDefaults()
{
    // The last two switches are given as booleans, while autosaveEnabled and the other switches
    // are integers; StoredVersionXML also writes autosaveEnabled as the integer 0.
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

// A path that cannot be determined is kept as an empty string, which reading and rewriting test
// first: reads then give none and changes return false.
SettingsFile::SettingsFile() : m_path(settingsFilePath().value_or("")) {}

SettingsFile::SettingsFile(std::string path) : m_path(std::move(path)) {}

std::optional<platform::PlistDictionary> SettingsFile::dictionary() const
{
    if (m_path.empty())
        return std::nullopt;
    auto value = platform::PropertyList::readFile(m_path);
    if (!value || !value->isDictionary())
        return std::nullopt;
    return *value->asDictionary();
}

bool SettingsFile::setValue(const std::string& key, const PlistValue& value) { return rewrite(key, &value); }

bool SettingsFile::removeValue(const std::string& key) { return rewrite(key, nullptr); }

// A null value removes the key, any other value replaces it, and the remaining keys are carried
// over from the file. Removing a key that is absent still writes the file.
bool SettingsFile::rewrite(const std::string& key, const PlistValue* value)
{
    if (m_path.empty())
        return false;
    // A file that exists but cannot be read is left alone: writing a fresh dictionary over it
    // would lose every other setting.
    std::error_code ignored;
    auto current = dictionary();
    if (!current && std::filesystem::exists(m_path, ignored))
        return false;
    platform::PlistDictionary dict = current.value_or(platform::PlistDictionary{});
    if (value)
        dict[key] = *value;
    else
        dict.erase(key);
    // The folder may not exist before the first write. An error here is dropped, because the
    // result of the write below is what the caller gets.
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ignored);
    return platform::PropertyList::writeFile(m_path, PlistValue(std::move(dict)));
}

} // namespace reelkeep
