#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <sdbus-c++/sdbus-c++.h>
#include <string>
#include <vector>

namespace launchd {

// launchctl's side of the conversation with the agent runner of this home folder.
class AgentClient {
public:
    using JobListEntry = sdbus::Struct<std::string, std::int32_t, std::int32_t>; // label, pid, last exit

    AgentClient(sdbus::IConnection& bus, std::string busName);

    bool isRunnerUp();
    // Starts the runner beside this program unless one is up; false when none came up in time.
    bool ensureRunner();

    std::string load(const std::string& path);
    void unload(const std::string& path);
    void remove(const std::string& label);
    std::vector<JobListEntry> list();
    std::map<std::string, sdbus::Variant> job(const std::string& label);

    // True for the errors of a runner that is not there (never started, or just stopped).
    static bool isRunnerMissing(const sdbus::Error& error);

private:
    sdbus::IProxy& runner();

    sdbus::IConnection& m_bus;
    std::string m_busName;
    std::unique_ptr<sdbus::IProxy> m_runner;
};

} // namespace launchd
