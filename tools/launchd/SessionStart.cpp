#include "SessionStart.h"

#include "platform/files/AtomicFile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace launchd {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEntryName = "reelkeep-launchd-agent";

fs::path environmentFolder(const char* variable, const fs::path& fallback)
{
    // A relative or empty value gives the fallback, since the XDG base directory rules have
    // relative paths ignored.
    const char* value = std::getenv(variable);
    return value && *value == '/' ? fs::path(value) : fallback;
}

bool userManagerRuns()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    return runtime && *runtime && fs::exists(fs::path(runtime) / "systemd" / "private", ignored);
}

std::string systemdUnit(const std::string& runnerPath)
{
    // The quotes keep a runner path with spaces together as one word of the command line.
    return "[Unit]\n"
           "Description=Per-user job runner for Reelkeep's launchd agents\n"
           "\n"
           "[Service]\n"
           "ExecStart=\"" +
           runnerPath +
           "\" --login\n"
           "Restart=on-failure\n"
           "\n"
           "[Install]\n"
           "WantedBy=default.target\n";
}

std::string autostartEntry(const std::string& runnerPath)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Reelkeep job runner\n"
           "Comment=Runs Reelkeep's launchd agents for this session\n"
           "Exec=\"" +
           runnerPath +
           "\" --login\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

// Writes the file unless it holds the contents already.
platform::Outcome writeIfDifferent(const fs::path& path, const std::string& contents)
{
    std::string present;
    if (platform::readWholeFile(path.string(), present) && present == contents)
        return {};
    std::error_code made;
    fs::create_directories(path.parent_path(), made);
    return platform::writeFileAtomically(path.string(), contents);
}

} // namespace

platform::Result<std::string> SessionStart::install(const std::string& runnerPath)
{
    const char* home = std::getenv("HOME");
    const fs::path config = environmentFolder("XDG_CONFIG_HOME", fs::path(home ? home : "") / ".config");
    if (!userManagerRuns()) {
        const fs::path entry = config / "autostart" / (std::string(kEntryName) + ".desktop");
        if (platform::Outcome written = writeIfDifferent(entry, autostartEntry(runnerPath)); !written)
            return written.failure();
        return entry.string();
    }
    const fs::path units = config / "systemd" / "user";
    const std::string unitName = std::string(kEntryName) + ".service";
    if (platform::Outcome written = writeIfDifferent(units / unitName, systemdUnit(runnerPath)); !written)
        return written.failure();
    // Enabled as systemctl --user enable would, without asking the user manager.
    const fs::path wanted = units / "default.target.wants" / unitName;
    std::error_code linked;
    fs::create_directories(wanted.parent_path(), linked);
    if (!fs::is_symlink(wanted, linked))
        fs::create_symlink(fs::path("..") / unitName, wanted, linked);
    if (linked)
        return platform::Failure{"cannot enable " + wanted.string(), wanted.string(), linked.value(), linked.message()};
    return (units / unitName).string();
}

} // namespace launchd
