/*
 * Answers lookups from two layers, the property-list file first and the registered defaults
 * beneath it, and sends edits to the file alone. The file is read afresh on each lookup, so
 * nothing from it is cached here. One mutex guards the registered defaults and the file access
 * within the process, while updateDictionaryFile adds a lock file for writers.
 */
#include "platform/plist/DefaultsStore.h"

#include "platform/plist/PropertyList.h"

namespace platform {

DefaultsStore::DefaultsStore(std::string filePath) : m_filePath(std::move(filePath)) {}

void DefaultsStore::registerDefaults(const std::vector<std::pair<std::string, PlistValue>>& defaults)
{
    std::lock_guard guard(m_lock);
    for (const auto& [key, value] : defaults)
        m_registered[key] = value;
}

// Callers hold m_lock already; locking again here would deadlock, since std::mutex is not
// recursive. A missing or unreadable file reads as an empty dictionary.
PlistDictionary DefaultsStore::readFile() const
{
    return PropertyList::readDictionaryFile(m_filePath).value_or(PlistDictionary{});
}

std::optional<PlistValue> DefaultsStore::objectForKey(const std::string& key) const
{
    std::lock_guard guard(m_lock);
    PlistDictionary stored = readFile();
    if (auto it = stored.find(key); it != stored.end())
        return it->second;
    if (auto it = m_registered.find(key); it != m_registered.end())
        return it->second;
    return std::nullopt;
}

PlistDictionary DefaultsStore::dictionaryRepresentation() const
{
    std::lock_guard guard(m_lock);
    PlistDictionary merged = m_registered;
    for (auto& [key, value] : readFile())
        merged[key] = std::move(value);
    return merged;
}

bool DefaultsStore::setObject(const std::string& key, const PlistValue& value) { return change(key, &value); }

bool DefaultsStore::removeObject(const std::string& key) { return change(key, nullptr); }

Outcome DefaultsStore::updateObjects(const std::function<bool(PlistDictionary&)>& change)
{
    // The callback runs with m_lock held, so it must not call the store's locking methods.
    std::lock_guard guard(m_lock);
    return PropertyList::updateDictionaryFile(m_filePath, change);
}

bool DefaultsStore::change(const std::string& key, const PlistValue* value)
{
    std::lock_guard guard(m_lock);
    // Start from what is on disk now: another process may have written since we last looked.
    return bool(PropertyList::updateDictionaryFile(m_filePath, [&](PlistDictionary& stored) {
        // A null value means removal. Removing an absent key answers false, which skips the write
        // but still counts as success.
        if (!value)
            return stored.erase(key) > 0;
        stored[key] = *value;
        return true;
    }));
}

} // namespace platform
