/*
 * Gives the launchd tests a home of their own and the means to drive launchctl in it. A test
 * typically creates a script with recordingProgram, describes it in a job file with writeJob, and
 * loads that file. The script appends to one record file when it starts and ends, and recordLines
 * and starts read that file back. Since jobs run in other processes, tests poll with waitUntil for
 * what should happen and sleep for a while to show that something did not.
 */
#pragma once

#include "TempHome.h"
#include "TestPaths.h"
#include "platform/files/AtomicFile.h"
#include "platform/process/ChildProcess.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

// A throwaway home whose agent runner (one per home) goes away with it, and helpers to write job
// files, run launchctl and watch what the jobs did.
class LaunchAgentsFixture : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;

    // A status of -1 with empty texts means that the tool could not be started.
    struct Result {
        int status = -1;
        std::string output;
        std::string error;
    };

    static Result launchctl(const std::vector<std::string>& arguments)
    {
        platform::ChildProcess child((testpaths::toolsDir() / "launchctl").string(), arguments);
        child.setStandardOutput(platform::ChildProcess::Stream::Pipe);
        child.setStandardError(platform::ChildProcess::Stream::Pipe);
        Result result;
        if (!child.start())
            return result;
        platform::UniqueFd out = child.takeStandardOutput();
        platform::UniqueFd err = child.takeStandardError();
        // Reading comes before the wait: a child with more output than a pipe holds would block,
        // and waitUntilExit would not return.
        result.output = readAll(out.get());
        result.error = readAll(err.get());
        result.status = child.waitUntilExit();
        return result;
    }

    // Reads until the writing side is closed; a read error ends the loop as well and gives the
    // text received so far.
    static std::string readAll(int fd)
    {
        std::string text;
        char buffer[4096];
        ssize_t length = 0;
        while ((length = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(length));
        return text;
    }

    static bool waitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        const auto deadline = Clock::now() + limit;
        // The condition is tried before the clock, so it runs at least once even with a limit of
        // zero. Time spent inside the condition counts towards the limit but is not cut short by
        // it.
        while (!condition()) {
            if (Clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    std::string path(const std::string& relative) const { return m_home.file(relative).string(); }

    // A job program that records "start <pid>" and "end <pid>" lines (with its arguments) in the
    // record file, staying a while in between.
    std::string recordingProgram(double seconds = 0, int exitStatus = 0) const
    {
        // The counter gives each script its own name, starting with bin/job-0, which a test of the
        // runner's log relies on.
        const std::string program = path("bin/job-" + std::to_string(m_programs++));
        // The shell expands $$ when the script runs, so the start and end lines of one run carry
        // the same pid. $* holds the arguments without argument zero.
        std::ofstream(program) << "#!/bin/sh\n"
                               << "echo \"start $$ $*\" >> '" << recordPath() << "'\n"
                               << "sleep " << seconds << "\n"
                               << "echo \"end $$\" >> '" << recordPath() << "'\n"
                               << "exit " << exitStatus << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }

    std::string recordPath() const { return (m_home.path() / "record.txt").string(); }

    // A record file that does not exist yet gives no lines, so starts() is 0 until the first run.
    std::vector<std::string> recordLines(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        std::ifstream in(recordPath());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }
    size_t starts() const { return recordLines("start ").size(); }

    // Writes a job file in LaunchAgents (mode 644, as the program leaves them) and returns its path.
    std::string writeJob(const std::string& label, platform::PlistDictionary job) const
    {
        // The job was taken by value, so the label can be added and the dictionary moved from
        // without touching the caller's copy.
        job.emplace("Label", label);
        const std::string file = path("Library/LaunchAgents/" + label + ".plist");
        EXPECT_TRUE(platform::PropertyList::writeFile(file, platform::PlistValue(std::move(job))));
        ::chmod(file.c_str(), 0644);
        return file;
    }

    static platform::PlistArray strings(const std::vector<std::string>& values)
    {
        platform::PlistArray array;
        for (const std::string& value : values)
            array.emplace_back(value);
        return array;
    }

    // A failure here marks the test as failed but returns from this helper alone, so the test's
    // next lines still run.
    void load(const std::string& jobFile) const
    {
        const Result result = launchctl({"load", jobFile});
        ASSERT_EQ(result.status, 0) << result.error;
    }

    // Gives an empty text when the runner has not written a log.
    std::string runnerLog() const
    {
        std::ifstream in(m_home.path() / "Library/Logs/launchd-agent.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempHome m_home;
    // Mutable because recordingProgram is const but still has to use up a number.
    mutable int m_programs = 0;
};
