/*
 * Saves the process-wide current path, then switches to the given folder; the destructor switches
 * back, so nested objects must end in reverse order.
 */
#pragma once

#include <filesystem>

// Works in another folder until the object goes.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(m_previous); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_previous;
};
