#pragma once

#include "foundation/Settings.h"
#include "platform/plist/DefaultsStore.h"

namespace reelkeep {

// Window-mode settings: the defaults store over the settings file; a set writes the file.
class DefaultsSettings final : public Settings {
public:
    explicit DefaultsSettings(std::string filePath) : m_store(std::move(filePath)) {}

    // Puts the registered defaults beneath the file's values.
    void registerDefaults() { m_store.registerDefaults(reelkeep::registeredDefaults()); }

    std::optional<platform::PlistDictionary> dictionary() const override { return m_store.dictionaryRepresentation(); }
    bool setValue(const std::string& key, const platform::PlistValue& value) override
    {
        return m_store.setObject(key, value);
    }
    bool removeValue(const std::string& key) override { return m_store.removeObject(key); }
    platform::Outcome updateValues(const std::function<bool(platform::PlistDictionary&)>& change) override
    {
        return m_store.updateObjects(change);
    }

private:
    platform::DefaultsStore m_store;
};

} // namespace reelkeep
