#pragma once

#include <filesystem>
#include <string>

// A home folder that exists for the lifetime of the object. HOME (and the XDG folders under it)
// point at it while it lives and are restored afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Path inside the home folder; its parent folders are created.
    std::filesystem::path file(const std::string& relative) const;

private:
    std::filesystem::path m_path;
    std::string m_previousHome;
    bool m_hadHome = false;
};
