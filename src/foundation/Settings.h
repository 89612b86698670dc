#pragma once

#include "platform/plist/PlistValue.h"
#include "platform/plist/PropertyList.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace reelkeep {

// The one settings file, "com.fernwick.Reelkeep.plist" in the user's Preferences folder.
namespace SettingsKeys {
inline constexpr const char* kBundleIdentifier = "com.fernwick.Reelkeep";
inline constexpr const char* kSettingsFileName = "com.fernwick.Reelkeep.plist";
} // namespace SettingsKeys

// How an operation reaches the settings. Window mode goes through the defaults store (registered
// defaults under the file's values; a set writes the file at once); the background modes read the
// file directly and each reader supplies its own fallback for a missing key.
class Settings {
public:
    virtual ~Settings() = default;
    // The settings as one dictionary; none when the file cannot be read in a background mode,
    // which means the operation has nothing to do.
    virtual std::optional<platform::PlistDictionary> dictionary() const = 0;
    // Changes one key and writes the file; false when the file could not be written.
    virtual bool setValue(const std::string& key, const platform::PlistValue& value) = 0;
    virtual bool removeValue(const std::string& key) = 0;
    // Reads the stored values, lets change edit them and writes them back when it answers true,
    // all under the settings lock, so that a read-change-write of one key (the watch list) is never
    // interleaved with another writer's. A failure when the file could not be read or written;
    // nothing is written then.
    virtual platform::Outcome updateValues(const std::function<bool(platform::PlistDictionary&)>& change) = 0;
};

// Path of the settings file (user domain Preferences folder); none without a home folder.
std::optional<std::string> settingsFilePath();

// "Fernwick/Reelkeep/Versions" in the user's Application Support folder: where versions are stored
// unless `storagePath` says otherwise. Empty without a home folder.
std::string defaultStoragePath();

// The registered defaults, in the order they are registered.
std::vector<std::pair<std::string, platform::PlistValue>> registeredDefaults();

// Background access: the file read directly, changes written back whole and atomically under the
// settings lock. A file that exists but cannot be read is never overwritten; a background run, which
// has no business creating the file (only the window does), is refused a missing one too.
class SettingsFile final : public Settings {
public:
    SettingsFile(); // the user's settings file
    explicit SettingsFile(std::string path,
                          platform::PropertyList::MissingFile missing = platform::PropertyList::MissingFile::Create);

    std::optional<platform::PlistDictionary> dictionary() const override;
    bool setValue(const std::string& key, const platform::PlistValue& value) override;
    bool removeValue(const std::string& key) override;
    platform::Outcome updateValues(const std::function<bool(platform::PlistDictionary&)>& change) override;
    const std::string& path() const { return m_path; }

private:
    bool rewrite(const std::string& key, const platform::PlistValue* value);
    std::string m_path;
    platform::PropertyList::MissingFile m_missing;
};

} // namespace reelkeep
