#pragma once

#include "CurrentFolder.h"
#include "TempHome.h"
#include "TestPaths.h"

#include "platform/events/AppleEventCodes.h"
#include "platform/events/AppleEventTransport.h"
#include "platform/process/ChildProcess.h"
#include "platform/events/SessionBusNames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The stand-in Final Cut Pro as a real child process on the test program's private bus, in a
// throwaway home folder.
namespace standin_test {

inline constexpr const char* kBundleIdentifier = "com.apple.FinalCutPro";

inline std::string executable() { return (testpaths::toolsDir() / "fcp-standin").string(); }

inline bool isRunning() { return platform::SessionBusNames().hasOwner(kBundleIdentifier); }

template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs one command of the stand-in's command line to its end.
inline CommandResult runStandIn(const std::vector<std::string>& arguments)
{
    platform::ChildProcess child(executable(), arguments);
    child.setStandardOutput(platform::ChildProcess::Stream::Pipe);
    CommandResult result;
    if (!child.start())
        return result;
    platform::UniqueFd output = child.takeStandardOutput();
    char buffer[4096];
    for (ssize_t got; (got = ::read(output.get(), buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(got));
    result.status = child.waitUntilExit();
    return result;
}

// A sequence of an XMEML project: its id, UUID and name.
struct Sequence {
    std::string id;
    std::string uuid;
    std::string name;
};

inline std::string xmemlProject(const std::string& projectName, const std::vector<Sequence>& sequences)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xmeml>\n<xmeml version=\"5\">\n"
                      "<project><name>" +
                      projectName + "</name><children>\n";
    for (const Sequence& sequence : sequences)
        xml += "<sequence id=\"" + sequence.id + "\"><uuid>" + sequence.uuid + "</uuid><name>" + sequence.name +
               "</name><duration>100</duration></sequence>\n";
    return xml + "</children></project>\n</xmeml>\n";
}

// The shared set-up: a home folder, a stand-in that can be started and is always stopped.
class StandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(executable())) << "build fcp-standin first";
        ASSERT_FALSE(isRunning()) << "a stand-in of an earlier test is still running";
    }

    void TearDown() override
    {
        if (isRunning()) {
            auto quit = platform::AppleEvent::create(
                platform::ae::kCoreEventClass, platform::ae::kAEQuitApplication,
                platform::AppleEventDescriptor::fromText(kBundleIdentifier, platform::ae::typeApplicationBundleID));
            platform::AppleEventTransport::SendOptions options;
            options.timeout = 60; // one second: a hung stand-in is ended below
            platform::AppleEventTransport::send(*quit, options);
        }
        if (m_server && !eventually([&] { return !m_server->isRunning(); }, std::chrono::seconds(2)))
            m_server->terminate();
        if (m_server)
            m_server->waitUntilExit();
        // The bus lets go of the name a moment after the process is gone.
        EXPECT_TRUE(eventually([] { return !isRunning(); }));
    }

    // Writes an XMEML project into the home folder and returns its resolved path.
    std::string writeProject(const std::string& name, const std::vector<Sequence>& sequences)
    {
        const std::filesystem::path path = m_home.file(name);
        std::ofstream(path) << xmemlProject(name, sequences);
        return std::filesystem::canonical(path).string();
    }

    // "fcp-standin serve FILE..." in the background, returned once it owns its name.
    void serve(const std::vector<std::string>& files)
    {
        std::vector<std::string> arguments{"serve"};
        arguments.insert(arguments.end(), files.begin(), files.end());
        m_server = std::make_unique<platform::ChildProcess>(executable(), arguments);
        ASSERT_TRUE(m_server->start());
        ASSERT_TRUE(eventually([] { return isRunning(); }));
    }

    void shapeNextReply(const std::string& mode, int seconds = 0)
    {
        std::vector<std::string> arguments{"next-reply", mode};
        if (mode == "slow")
            arguments.push_back(std::to_string(seconds));
        ASSERT_EQ(runStandIn(arguments).status, 0);
    }

    void install(const std::string& version = "7.0.3")
    {
        ASSERT_EQ(runStandIn({"install", "--version", version}).status, 0);
    }

    TempHome m_home;
    std::unique_ptr<platform::ChildProcess> m_server;
};

} // namespace standin_test
