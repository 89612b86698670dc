#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A freedesktop desktop entry ("<id>.desktop"): how the desktop finds and starts an application.
// Only the "Desktop Entry" group is read.
class DesktopEntry {
public:
    // Parses the file; none when it cannot be read or has no "Desktop Entry" group.
    static std::optional<DesktopEntry> load(const std::string& path);
    // The first entry "<desktopFileId>.desktop" in the applications folders, in their order of
    // precedence; an entry marked Hidden hides the ones after it. None when there is none.
    static std::optional<DesktopEntry> find(const std::string& desktopFileId);

    // $XDG_DATA_HOME/applications (~/.local/share/applications when unset), then
    // $XDG_DATA_DIRS/*/applications (/usr/local/share and /usr/share when unset).
    static std::vector<std::string> applicationFolders();
    // The first of them: where the user's own entries go.
    static std::string userApplicationsFolder();

    // Quotes an argument for an Exec line and escapes it for a desktop file value.
    static std::string quotedExecArgument(const std::string& argument);
    // Escapes a value for a desktop file ("\\", "\n", ...).
    static std::string escapedValue(const std::string& value);

    const std::string& path() const { return m_path; }
    // The value of a key, escapes resolved; none when missing.
    std::optional<std::string> value(const std::string& key) const;
    bool booleanValue(const std::string& key) const { return value(key) == "true"; }

    // The argument vectors that start the application with the files (absolute paths): one when
    // the Exec line takes a list (%F, %U) or no file, one per file when it takes a single one (%f,
    // %u). A program without a "/" is looked up in $PATH. None when there is no usable Exec line.
    std::optional<std::vector<std::vector<std::string>>> commandLines(const std::vector<std::string>& files) const;

private:
    std::string m_path;
    std::map<std::string, std::string> m_values;
};

} // namespace platform
