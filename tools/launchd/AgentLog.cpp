#include "AgentLog.h"

#include "platform/text/LineEscaping.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

namespace launchd {

namespace {
constexpr std::uintmax_t kRotateBytes = 1024 * 1024;
}

AgentLog::AgentLog(std::string home) : m_home(std::move(home)), m_path(pathForHome(m_home)) {}

std::string AgentLog::pathForHome(const std::string& home) { return home + "/Library/Logs/launchd-agent.log"; }

void AgentLog::write(const std::string& label, const std::string& message) const
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Never bring a deleted home folder back to life.
    if (!fs::is_directory(m_home, error))
        return;
    const fs::path path(m_path);
    fs::create_directories(path.parent_path(), error);
    // On failure file_size returns the largest possible value, so without the error check a
    // missing log would look oversized. The rename replaces an earlier ".1".
    if (fs::file_size(path, error) > kRotateBytes && !error)
        fs::rename(path, m_path + ".1", error);

    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);

    // The "e" closes the descriptor on exec, so a job started meanwhile does not inherit it.
    if (std::FILE* file = std::fopen(m_path.c_str(), "ae")) {
        const std::string line = platform::escapedForOneLine(label + ": " + message);
        std::fprintf(file, "%s %s\n", stamp, line.c_str());
        std::fclose(file);
    }
}

} // namespace launchd
