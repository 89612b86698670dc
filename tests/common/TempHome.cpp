/*
 * Gives a test a home folder of its own by creating a unique temporary folder and pointing the
 * environment at it, then deleting it with all its contents at the end.
 */
#include "TempHome.h"

#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

TempHome::TempHome()
{
    std::string pattern = (fs::temp_directory_path() / "reelkeep-home.XXXXXX").string();
    // mkdtemp() overwrites the X's in pattern with the name it chose. A failure throws before the
    // environment is touched.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    if (const char* home = std::getenv("HOME")) {
        m_hadHome = true;
        m_previousHome = home;
    }
    setenv("HOME", m_path.c_str(), 1);
    setenv("XDG_DATA_HOME", (m_path / ".local/share").c_str(), 1);
}

TempHome::~TempHome()
{
    if (m_hadHome)
        setenv("HOME", m_previousHome.c_str(), 1);
    else
        unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

fs::path TempHome::file(const std::string& relative) const
{
    fs::path result = m_path / relative;
    fs::create_directories(result.parent_path());
    return result;
}
