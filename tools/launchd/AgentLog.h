#pragma once

#include <string>

namespace launchd {

// The runner's record of what it started and how it ended: "~/Library/Logs/launchd-agent.log",
// one line per event with the local time and the job's label. Each line is appended on its own so
// that the file may be moved away or deleted at any time.
class AgentLog {
public:
    explicit AgentLog(std::string home);

    static std::string pathForHome(const std::string& home);

    void write(const std::string& label, const std::string& message) const;

private:
    std::string m_home;
    std::string m_path;
};

} // namespace launchd
