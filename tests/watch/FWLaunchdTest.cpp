#include "watch/FWLaunchd.h"

#include "TempHome.h"
#include "WatchTestDoubles.h"
#include "platform/plist/PropertyList.h"
#include "platform/desktop/SystemTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::PlistDictionary;
using platform::PlistValue;
using reelkeep::FWLaunchd;

namespace {

const PlistDictionary kJob = {{"Label", "com.example.job"}, {"Program", "/bin/true"}};

// Whatever the process's rights, a non-empty folder where the job file belongs cannot be replaced
// by a plain write or removed by a plain delete: the code has to fall back on administrator rights.
class FWLaunchdTest : public ::testing::Test {
protected:
    // TMPDIR points into the test's own home, so files left behind by FWLaunchd can be found by
    // tempFolderIsEmpty().
    FWLaunchdTest()
    {
        fs::create_directories(m_tmp);
        setenv("TMPDIR", m_tmp.c_str(), 1);
    }
    ~FWLaunchdTest() override { unsetenv("TMPDIR"); }

    // value() throws when there is no path, so a test fails there instead of working on a wrong
    // file.
    std::string file() const { return FWLaunchd::jobFile("com.example.job", true, true).value(); }
    std::string folder() const { return FWLaunchd::jobFolder(true, true).value(); }

    void blockJobFile() const
    {
        fs::create_directories(file());
        // The stream is a temporary, closed at the end of the statement, so the file is on disk
        // before FWLaunchd runs. Its content is of no matter; it only keeps the folder from being
        // empty.
        std::ofstream(file() + "/stuck") << "x";
    }

    bool tempFolderIsEmpty() const { return fs::is_empty(m_tmp); }

    TempHome m_home;
    // Members are set up in the order they are declared, so the home has to stand above this path.
    fs::path m_tmp = m_home.path() / "tmp";
    RecordingWindowBridge m_window;
    RecordingToolRunner m_tools;
    FakePrivileges m_privileges;
    // Comes after the doubles it is given, so they exist before it and outlive it.
    FWLaunchd m_launchd{m_window, m_tools, m_privileges};
};

} // namespace

TEST_F(FWLaunchdTest, AJobThatCannotBeWrittenIsMovedIntoPlaceWithAdministratorRights)
{
    blockJobFile();
    testing::internal::CaptureStderr();

    EXPECT_TRUE(m_launchd.startLaunchAgent("com.example.job", kJob, true));

    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to write plist - trying to authorize..."),
              std::string::npos);
    // The folder that blocked the path is gone and a readable job stands there, so the fake rights
    // really carry out the move.
    EXPECT_EQ(platform::PropertyList::readFile(file()), PlistValue(kJob));
    ASSERT_EQ(m_privileges.calls.size(), 3u);
    // The order matters: a file cannot be moved over a non-empty folder, so that is removed first,
    // and the mode can be set only once the file is in place.
    EXPECT_EQ(m_privileges.calls[0], (ToolCall{"authRemoveFile", {file()}}));
    EXPECT_EQ(m_privileges.calls[1].tool, "authMoveFile");
    EXPECT_EQ(m_privileges.calls[1].arguments.back(), file());
    // The file to move was written in a folder of the process's own, which is gone afterwards.
    EXPECT_EQ(fs::path(m_privileges.calls[1].arguments.front()).filename(), "com.example.job.plist");
    EXPECT_NE(fs::path(m_privileges.calls[1].arguments.front()).parent_path(), m_tmp);
    EXPECT_EQ(m_privileges.calls[2],
              (ToolCall{"authExecTask", {platform::systemToolPath(platform::SystemTool::Chmod), "644", file()}}));
    EXPECT_TRUE(tempFolderIsEmpty());
    const std::string& launchctl = platform::systemToolPath(platform::SystemTool::Launchctl);
    // Loading is the last tool run, since it reads the file put in place by the steps before.
    EXPECT_EQ(m_tools.calls.back(), (ToolCall{launchctl, {"load", file()}, 10}));
    EXPECT_TRUE(m_window.alerts.empty());
}

TEST_F(FWLaunchdTest, ARefusedMoveIsReportedAndNothingIsLoaded)
{
    blockJobFile();
    m_privileges.allowMove = false;
    testing::internal::CaptureStderr();

    EXPECT_FALSE(m_launchd.startLaunchAgent("com.example.job", kJob, true));

    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Error: Unable to create LaunchAgent. Please check you have correct permissions for the directory " +
                  folder()),
              std::string::npos);
    ASSERT_EQ(m_window.alerts.size(), 1u);
    EXPECT_EQ(m_window.alerts[0].messageText, "Error: Unable to create LaunchAgent");
    // The alert splits into title and text what the error output has on one line.
    EXPECT_EQ(m_window.alerts[0].informativeText,
              "Please check you have correct permissions for the directory " + folder() + ".");
    // The file written for the move must be cleared away after a refusal too.
    EXPECT_TRUE(tempFolderIsEmpty());
    // Other tool runs are allowed; only a load would be wrong, as there is no job file to read.
    for (const auto& call : m_tools.calls)
        EXPECT_NE(call.arguments.front(), "load") << call;
}

TEST_F(FWLaunchdTest, NoTemporaryFileMeansNoAttemptWithRights)
{
    blockJobFile();
    // Replaces the folder set by the fixture with one that does not exist, so the file to be moved
    // cannot be written.
    setenv("TMPDIR", (m_home.path() / "no-such-folder").c_str(), 1);
    testing::internal::CaptureStderr();

    EXPECT_FALSE(m_launchd.startLaunchAgent("com.example.job", kJob, true));

    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: Unable to write LaunchAgent data. Please check you "
                                                          "have correct permissions for the directory " +
                                                          folder()),
              std::string::npos);
    ASSERT_EQ(m_window.alerts.size(), 1u);
    EXPECT_EQ(m_window.alerts[0].messageText, "Error: Unable to write LaunchAgent data");
    // Not even the blocked path was removed: without a new file ready, the old one has to stay.
    EXPECT_TRUE(m_privileges.calls.empty());
}

TEST_F(FWLaunchdTest, AJobFileThatCannotBeDeletedIsRemovedWithAdministratorRights)
{
    blockJobFile();
    m_launchd.removeLaunchAgent("com.example.job", true);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(m_privileges.calls, (std::vector<ToolCall>{{"authRemoveFile", {file()}}}));
    EXPECT_TRUE(m_window.alerts.empty());

    // The first removal took the folder away, so the path is blocked again. No alert has been
    // raised so far, so the one counted below belongs to the refusal.
    blockJobFile();
    m_privileges.allowRemove = false;
    m_launchd.removeLaunchAgent("com.example.job", true);
    ASSERT_EQ(m_window.alerts.size(), 1u);
    EXPECT_EQ(m_window.alerts[0].messageText, "Error: Unable to remove LaunchAgent");
    EXPECT_EQ(m_window.alerts[0].informativeText,
              "Please check you have correct permissions for the directory " + folder() + ".");
}

TEST_F(FWLaunchdTest, AProcessToKillIsEndedBeforeTheJobIsLoaded)
{
    EXPECT_TRUE(m_launchd.startJob("com.example.job", kJob, true, true, false, std::string("Helper")));
    ASSERT_FALSE(m_tools.calls.empty());
    // Being first in the list is the proof of order: whatever else was run, the load included,
    // came after it.
    EXPECT_EQ(m_tools.calls.front(), (ToolCall{platform::systemToolPath(platform::SystemTool::Killall), {"Helper"}}));
    // The path is not blocked here, so the plain write is enough and no rights are asked for.
    EXPECT_TRUE(m_privileges.calls.empty());
}
