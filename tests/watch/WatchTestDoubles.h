/*
 * Replaces the parts of the watch code that would show alerts, run tools or need administrator
 * rights. Each double appends a request to a public vector before it answers, so a test can check
 * what was asked and in what order. ToolCall is the record shared by the runner and the
 * privileges.
 */
#pragma once

#include "support/LoggingWindowBridge.h"
#include "watch/LaunchdPrivileges.h"
#include "watch/ToolRunner.h"

#include <filesystem>
#include <string>
#include <vector>

// Stand-ins for the window, the process runner and the administrator rights, recording what the
// watch code asked of them.

class RecordingWindowBridge final : public reelkeep::LoggingWindowBridge {
public:
    int showAlert(const reelkeep::AlertRequest& request) override
    {
        alerts.push_back(request);
        // The same answer is given to each alert until the test changes it.
        return answer;
    }
    void reloadProjectList() override { ++projectListReloads; }

    std::vector<reelkeep::AlertRequest> alerts;
    int answer = 0;
    int projectListReloads = 0;
};

struct ToolCall {
    std::string tool;
    std::vector<std::string> arguments;
    double timeoutSeconds = 0; // 0: waited for without a time-out

    // The time-out takes part in the comparison, so the same command with and without one counts
    // as two different calls.
    bool operator==(const ToolCall&) const = default;
};

// Lets a failed comparison print a call as a readable command line; a time-out of 5 adds "
// (time-out 5)" and 0 adds nothing.
inline std::ostream& operator<<(std::ostream& out, const ToolCall& call)
{
    out << call.tool;
    for (const auto& argument : call.arguments)
        out << ' ' << argument;
    if (call.timeoutSeconds > 0)
        out << " (time-out " << call.timeoutSeconds << ")";
    return out;
}

class RecordingToolRunner final : public reelkeep::ToolRunner {
public:
    void runTask(const std::string& tool, const std::vector<std::string>& arguments) override
    {
        calls.push_back({tool, arguments});
    }
    void runTask(const std::string& tool, const std::vector<std::string>& arguments, double timeoutSeconds) override
    {
        calls.push_back({tool, arguments, timeoutSeconds});
    }
    std::vector<ToolCall> calls;
};

// Does with plain file operations what the privileged tools would do with administrator rights.
class FakePrivileges final : public reelkeep::LaunchdPrivileges {
public:
    bool authRemoveFile(const std::string& path) override
    {
        // Recorded before allowRemove is looked at, so a refused attempt can be checked too.
        calls.push_back({"authRemoveFile", {path}});
        std::error_code error;
        // Removing a path that does not exist gives a count of 0 and no error, which is reported
        // as success.
        return allowRemove && std::filesystem::remove_all(path, error) != static_cast<std::uintmax_t>(-1) && !error;
    }
    bool authMoveFile(const std::string& source, const std::string& destination) override
    {
        calls.push_back({"authMoveFile", {source, destination}});
        if (!allowMove)
            return false;
        std::error_code error;
        // An existing destination file is replaced; a failure comes back as false and not as an
        // exception.
        std::filesystem::rename(source, destination, error);
        return !error;
    }
    int authExecTask(const std::string& tool, const std::vector<std::string>& parameters) override
    {
        // The record's tool is the method name, so the program asked for becomes the first
        // argument. Nothing is run.
        std::vector<std::string> arguments{tool};
        arguments.insert(arguments.end(), parameters.begin(), parameters.end());
        calls.push_back({"authExecTask", arguments});
        return 0;
    }

    std::vector<ToolCall> calls;
    bool allowRemove = true;
    bool allowMove = true;
};
