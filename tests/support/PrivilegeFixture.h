/*
 * Gives tests of privileged file work a throwaway home, a new log and a shared authorization
 * object whose privilege service is a fake. A call on the authorization reaches the fake, which
 * counts requests, notes the run and, unless told otherwise, starts the tool. Since the
 * authorization object and the user ids are shared by the whole process, the fixture sets them
 * before a test and puts them back after it. Helpers for making files and reading the log or the
 * Trash serve the checks.
 */
#pragma once

#include "TempHome.h"
#include "platform/privileges/AdminPrivileges.h"
#include "platform/files/AtomicFile.h"
#include "platform/process/ChildProcess.h"
#include "platform/privileges/ConsoleUser.h"
#include "platform/files/SearchPaths.h"
#include "support/FWAuthorization.h"
#include "support/FWLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Grants or refuses the administrator right as the test says and records every privileged run.
// The runs are carried out for real (the tests may write their own throwaway home), at once.
struct PrivilegedRun {
    std::string tool;
    std::vector<std::string> arguments;
    bool wait = false;
    // Lets a test compare a whole list of expected runs with the recorded one.
    bool operator==(const PrivilegedRun&) const = default;
};

class FakeAdminPrivileges final : public platform::AdminPrivileges {
public:
    bool requestAdminRight() override
    {
        ++rightRequests;
        return grantRight;
    }
    // The name and password are ignored. The answer is the same as for a plain request, but it is
    // counted separately, so a test can tell which way was taken.
    bool requestAdminRightAs(const std::string&, const std::string&) override
    {
        ++credentialRightRequests;
        return grantRight;
    }
    void giveUpAdminRight() override {}
    platform::CredentialCheck checkAdminCredentials(const std::string&, const std::string&) override
    {
        ++credentialChecks;
        return credentialAnswer;
    }
    // Records the run before deciding its fate, so refused runs are in the list too. With
    // failingRuns at 2, the first two calls return 126 and start nothing, and the third goes
    // through.
    int runPrivileged(const std::string& tool, const std::vector<std::string>& arguments, bool wait) override
    {
        runs.push_back({tool, arguments, wait});
        if (failingRuns > 0) {
            --failingRuns;
            return 126;
        }
        // The child is waited for whatever the caller asked; the wait flag is only recorded. The
        // tool's own result is dropped, so 0 comes back even if it failed or didn't start.
        if (carryOut) {
            platform::ChildProcess child(tool, arguments);
            if (child.start())
                child.waitUntilExit();
        }
        return 0;
    }

    bool grantRight = true;
    bool carryOut = true;
    int failingRuns = 0; // the first runs that the privilege service refuses
    platform::CredentialCheck credentialAnswer{platform::CredentialCheck::Outcome::Accepted, 0};
    int rightRequests = 0;
    int credentialChecks = 0;
    int credentialRightRequests = 0;
    std::vector<PrivilegedRun> runs;
};

// A throwaway home, a fresh log and the shared FWAuthorization wired to a FakeAdminPrivileges.
// The process counts as an ordinary user unless the test calls asSuperUser().
class PrivilegeFixture : public ::testing::Test {
protected:
    using FWAuthorization = reelkeep::FWAuthorization;

    // Ends any right left over from an earlier test before the fake is put in. The user id is
    // replaced so that a test behaves alike whether or not the super-user runs it.
    void SetUp() override
    {
        reelkeep::FWLog::createNewLog();
        platform::setEffectiveUserIdForTesting(1000);
        platform::setConsoleUserForTesting(std::nullopt);
        authorization().authEnd();
        authorization().setHasGUI(true);
        authorization().setPrivileges(m_privileges);
    }
    // The shared authorization outlives the fixture, so it gets the polkit service back instead of
    // holding on to this test's fake.
    void TearDown() override
    {
        authorization().authEnd();
        authorization().setPrivileges(std::make_shared<platform::PolkitAdminPrivileges>());
        platform::clearEffectiveUserIdForTesting();
        platform::clearConsoleUserForTesting();
    }

    static FWAuthorization& authorization() { return FWAuthorization::sharedController(); }
    static void asSuperUser() { platform::setEffectiveUserIdForTesting(0); }
    FakeAdminPrivileges& privileges() { return *m_privileges; }

    std::string path(const std::string& relative) const { return m_home.file(relative).string(); }
    // The stream is a temporary that closes at the end of its statement, so the contents are
    // written by the time the path is returned.
    std::string makeFile(const std::string& relative, const std::string& contents = "data") const
    {
        const std::string file = path(relative);
        std::ofstream(file) << contents;
        return file;
    }
    // The slash at the end makes the last part of the path empty, and parent_path() then takes off
    // just that slash: "x/made/" comes back as "x/made".
    std::string makeFolder(const std::string& relative) const
    {
        const std::string folder = path(relative + "/");
        std::filesystem::create_directories(folder);
        return std::filesystem::path(folder).parent_path().string();
    }
    // Looks at the link itself instead of its target, so a dangling link counts as existing.
    static bool exists(const std::string& path)
    {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
    }
    // The super-user's tools are started without waiting for them.
    static bool waitUntil(const std::function<bool()>& condition)
    {
        // A steady clock keeps the five seconds right even if the system time is changed
        // meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    std::string logText() const
    {
        reelkeep::FWLog::finishWriting();
        std::string contents;
        platform::readWholeFile(reelkeep::FWLog::sharedController().currentLogPath(), contents);
        return contents;
    }
    // A Trash folder that doesn't exist gives an empty list, because the error code keeps the
    // iterator from throwing. Sorting is needed since folders are listed in no fixed order.
    std::vector<std::string> trashNames() const
    {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry :
             std::filesystem::directory_iterator(m_home.path() / ".local/share/Trash/files", ignored))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempHome m_home;
    // Shared with the authorization object, so a test can still change the answers or read the
    // counts after SetUp.
    std::shared_ptr<FakeAdminPrivileges> m_privileges = std::make_shared<FakeAdminPrivileges>();
};
