#pragma once

#include "platform/codes/Failure.h"
#include "platform/plist/PlistValue.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A per-application defaults store: registered defaults kept in memory beneath the values of one
// property-list file. Every set writes the whole file at once (atomically), so another process
// that reads the file right after sees the change. Registered defaults are never written.
class DefaultsStore {
public:
    explicit DefaultsStore(std::string filePath);

    void registerDefaults(const std::vector<std::pair<std::string, PlistValue>>& defaults);
    // The file's value, else the registered default, else none.
    std::optional<PlistValue> objectForKey(const std::string& key) const;
    // Registered defaults overlaid by the file's values.
    PlistDictionary dictionaryRepresentation() const;
    bool setObject(const std::string& key, const PlistValue& value);
    bool removeObject(const std::string& key);
    // Lets change edit the file's values (not the registered defaults) and writes them when it
    // answers true, all under the file's lock; a failure when the file could not be read or written.
    Outcome updateObjects(const std::function<bool(PlistDictionary&)>& change);

    const std::string& filePath() const { return m_filePath; }

private:
    PlistDictionary readFile() const;
    bool change(const std::string& key, const PlistValue* value);

    std::string m_filePath;
    mutable std::mutex m_lock;
    PlistDictionary m_registered;
};

} // namespace platform
