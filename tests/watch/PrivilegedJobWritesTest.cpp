#include "watch/AuthorizationPrivileges.h"
#include "watch/FWLaunchd.h"

#include "StandInPkexec.h"
#include "TempHome.h"
#include "WatchTestDoubles.h"
#include "platform/privileges/ConsoleUser.h"
#include "platform/plist/PropertyList.h"
#include "platform/files/SearchPaths.h"
#include "platform/desktop/SystemTools.h"
#include "support/FWAuthorization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::PlistDictionary;
using platform::PlistValue;
using reelkeep::FWAuthorization;
using reelkeep::FWLaunchd;

namespace {

// Job writes of an ordinary user whose job files cannot be replaced without the administrator
// right, through the program's own privileged path: a pkexec stand-in and the real helper.
class PrivilegedJobWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_tmp);
        ::setenv("TMPDIR", m_tmp.c_str(), 1);
        // A fixed ordinary user ID makes the code take the path that asks for the right even when
        // the tests run as root.
        platform::setEffectiveUserIdForTesting(1000);
        platform::setConsoleUserForTesting(std::nullopt);
        // Drops a right that may be left in the shared controller, which would otherwise hide a
        // prompt the test expects.
        authorization().authEnd();
        authorization().setHasGUI(true);
        authorization().setPrivileges(m_pkexec.privileges());
    }
    void TearDown() override
    {
        authorization().authEnd();
        authorization().setPrivileges(std::make_shared<platform::PolkitAdminPrivileges>());
        platform::clearEffectiveUserIdForTesting();
        platform::clearConsoleUserForTesting();
        ::unsetenv("TMPDIR");
    }

    static FWAuthorization& authorization() { return FWAuthorization::sharedController(); }
    static std::string file(const std::string& name) { return FWLaunchd::jobFile(name, true, true).value(); }
    static PlistDictionary job(const std::string& name) { return {{"Label", name}, {"Program", "/bin/true"}}; }

    // A non-empty folder where the job file belongs: only the administrator may clear it.
    static void blockJobFile(const std::string& name)
    {
        // A directory at the file's path cannot be replaced by renaming a file over it, and the
        // file inside keeps a plain removal from succeeding.
        fs::create_directories(file(name));
        std::ofstream(file(name) + "/stuck") << "x";
    }
    // Counts launchctl loads as the sign that a job got past writing. Each recorded call must have
    // at least one argument.
    size_t loads() const
    {
        size_t count = 0;
        for (const ToolCall& call : m_tools.calls)
            count += call.arguments.front() == "load" ? 1 : 0;
        return count;
    }

    // The next two members build their paths from the home, so it has to be declared before them.
    TempHome m_home;
    fs::path m_tmp = m_home.path() / "tmp";
    StandInPkexec m_pkexec{m_home.path() / "pkexec"};
    RecordingWindowBridge m_window;
    RecordingToolRunner m_tools;
    reelkeep::AuthorizationPrivileges m_privileges;
    FWLaunchd m_launchd{m_window, m_tools, m_privileges};
};

} // namespace

TEST_F(PrivilegedJobWritesTest, SeveralJobWritesAskOnce)
{
    // One approval is prepared for three blocked jobs, each of which needs a removal and a move.
    // The right gained at the first prompt has to cover all six steps.
    m_pkexec.answerNextPrompts({true});
    const std::vector<std::string> names = {"com.example.one", "com.example.two", "com.example.three"};
    for (const std::string& name : names) {
        blockJobFile(name);
        EXPECT_TRUE(m_launchd.startLaunchAgent(name, job(name), true)) << name;
    }
    for (const std::string& name : names) {
        EXPECT_EQ(platform::PropertyList::readFile(file(name)), PlistValue(job(name))) << name;
        // The file must end up exactly 0644, readable by everyone and writable by its owner,
        // although it was put in place through the helper.
        EXPECT_EQ(fs::status(file(name)).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    }
    EXPECT_EQ(m_pkexec.prompts().size(), 1u);
    EXPECT_EQ(loads(), names.size());
    // The new file is prepared in the temporary folder, so nothing may stay behind there after the
    // move.
    EXPECT_TRUE(fs::is_empty(m_tmp));
    EXPECT_TRUE(m_window.alerts.empty());
}

TEST_F(PrivilegedJobWritesTest, ADismissedPromptFailsTheJobWriteAndTheNextOneAsksAgain)
{
    // The first write uses up both refusals and the second write gets the approval.
    m_pkexec.answerNextPrompts({false, false, true});
    blockJobFile("com.example.job");
    testing::internal::CaptureStderr();

    EXPECT_FALSE(m_launchd.startLaunchAgent("com.example.job", job("com.example.job"), true));

    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: Unable to create LaunchAgent."), std::string::npos);
    ASSERT_EQ(m_window.alerts.size(), 1u);
    EXPECT_EQ(m_window.alerts[0].messageText, "Error: Unable to create LaunchAgent");
    // A job whose file could not be written must not be loaded.
    EXPECT_EQ(loads(), 0u);
    EXPECT_TRUE(fs::is_empty(m_tmp));
    // One prompt for the removal of the blocked file, one for the move: each refused.
    EXPECT_EQ(m_pkexec.prompts().size(), 2u);
    // The refused write leaves the blocking folder where it was, so the second attempt meets the
    // same obstacle.
    EXPECT_TRUE(fs::is_directory(file("com.example.job")));

    EXPECT_TRUE(m_launchd.startLaunchAgent("com.example.job", job("com.example.job"), true));
    EXPECT_EQ(platform::PropertyList::readFile(file("com.example.job")), PlistValue(job("com.example.job")));
    // A refusal is not remembered, so the retry asks again, and its approval covers both removal
    // and move: 2 + 1 = 3 prompts.
    EXPECT_EQ(m_pkexec.prompts().size(), 3u);
    EXPECT_EQ(loads(), 1u);
}
