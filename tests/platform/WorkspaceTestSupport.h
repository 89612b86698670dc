#pragma once

#include "CurrentFolder.h"
#include "TempHome.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

// Helpers of the workspace tests: environment variables set for one test, small programs that
// record how they were started, and waiting for what they leave behind.
namespace workspace_test {

class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* previous = std::getenv(name))
            m_previous = previous;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable()
    {
        if (m_previous)
            setenv(m_name, m_previous->c_str(), 1);
        else
            unsetenv(m_name);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

// An executable that writes each of its arguments on a line of record, then exits with status.
inline void writeRecorder(const std::filesystem::path& program, const std::filesystem::path& record, int status = 0)
{
    std::ofstream(program) << "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > '"
                           << record.string() << ".part'\nmv '" << record.string() << ".part' '" << record.string()
                           << "'\nexit " << status << "\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

// The lines a recorder wrote, once it has written them; none after ten seconds.
inline std::optional<std::string> recorded(const std::filesystem::path& record)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(record)) {
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(record);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace workspace_test
