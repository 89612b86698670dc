/*
 * Checks how Workspace starts applications, opens files and shows them in the file manager. The
 * programs it starts are mostly small scripts in a temporary folder that comes first on the PATH;
 * they write their arguments to a record, which the tests then wait for and compare. Where the
 * session bus matters, the test itself takes the bus name of the application or file manager.
 */
#include "WorkspaceTestSupport.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/Workspace.h"

#include <sdbus-c++/sdbus-c++.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

using platform::Workspace;
using workspace_test::EnvironmentVariable;
using workspace_test::recorded;
using workspace_test::writeRecorder;

namespace {

namespace fs = std::filesystem;

class WorkspaceTest : public testing::Test {
protected:
    // m_path is built from m_home's path, so m_home has to stay declared first.
    WorkspaceTest() : m_path("PATH", (m_home.path() / "bin").string() + ":/usr/bin:/bin")
    {
        fs::create_directories(m_home.path() / "bin");
    }

    // An application whose program records its arguments into "<id>.args".
    fs::path installRecordingApplication(const std::string& id, const std::string& extraKeys = "")
    {
        const fs::path program = m_home.path() / "bin" / (id + ".program");
        const fs::path record = m_home.path() / (id + ".args");
        writeRecorder(program, record);
        std::ofstream(m_home.file(".local/share/applications/" + id + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=" << id
            << "\nExec=" << platform::DesktopEntry::quotedExecArgument(program.string()) << " %F\n"
            << extraKeys;
        // The record does not exist yet. The script writes to a ".part" file and renames it when
        // done, so once the record appears it is complete.
        return record;
    }

    TempHome m_home;
    EnvironmentVariable m_path;
};

TEST_F(WorkspaceTest, AnApplicationRunsWhileItOwnsItsBundleIdentifier)
{
    EXPECT_FALSE(Workspace::isApplicationRunning("org.example.Editor"));
    {
        // Holding the bus name is what makes the application count as running; the connection
        // gives it up at the end of the block.
        auto editor = sdbus::createSessionBusConnection("org.example.Editor");
        EXPECT_TRUE(Workspace::isApplicationRunning("org.example.Editor"));
    }
    EXPECT_FALSE(Workspace::isApplicationRunning(""));
}

TEST_F(WorkspaceTest, OpensFilesThroughTheExecLineWithoutAShell)
{
    const fs::path record = installRecordingApplication("org.example.Editor");
    // The relative name must be resolved against this folder before the launch, as the program is
    // expected to receive an absolute path.
    CurrentFolder inHome(m_home.path());
    // The last name carries command substitutions and shell operators. If a shell ever read the
    // line, touch would create "pwned" in the current folder, which is where the test looks for
    // it.
    const std::vector<std::string> files{"relative.fcp", "/abs/with space.fcp", "/abs/$(touch pwned);`id`|&.fcp"};

    ASSERT_TRUE(Workspace::openFiles(files, "org.example.Editor"));
    EXPECT_EQ(recorded(record),
              (m_home.path() / "relative.fcp").string() + "\n/abs/with space.fcp\n/abs/$(touch pwned);`id`|&.fcp\n");
    EXPECT_FALSE(fs::exists(m_home.path() / "pwned"));
}

TEST_F(WorkspaceTest, OpeningWithAnUnknownApplicationFails)
{
    EXPECT_FALSE(Workspace::openFiles({"/f.fcp"}, "org.example.Missing"));
    std::ofstream(m_home.file(".local/share/applications/org.example.Broken.desktop"))
        << "[Desktop Entry]\nExec=/no/such/program %F\n";
    EXPECT_FALSE(Workspace::openFiles({"/f.fcp"}, "org.example.Broken"));
}

TEST_F(WorkspaceTest, ABundledApplicationThatNeverRegistersIsWaitedForOnlyUntilTheLaunchTimeOut)
{
    const fs::path program = m_home.path() / "bin" / "sleeper";
    // Outlives the launch time-out, then ends by itself so that no test leaves it behind.
    std::ofstream(program) << "#!/bin/sh\nexec sleep 2\n";
    fs::permissions(program, fs::perms::owner_all);
    // X-Bundle-Path marks the application as bundled, so openFiles waits for its bus name, which
    // this script never takes.
    std::ofstream(m_home.file(".local/share/applications/org.example.Sleeper.desktop"))
        << "[Desktop Entry]\nExec=" << program.string() << " %F\nX-Bundle-Path=/Applications/Sleeper.app\n";
    // The time-out is shared by all callers, so it is put back before the expectations are
    // checked.
    const auto previous = Workspace::launchTimeout();
    Workspace::setLaunchTimeout(std::chrono::milliseconds(300));

    const auto start = std::chrono::steady_clock::now();
    // The call still succeeds: the program was started, even though it never registered.
    EXPECT_TRUE(Workspace::openFiles({}, "org.example.Sleeper"));
    const auto waited = std::chrono::steady_clock::now() - start;
    Workspace::setLaunchTimeout(previous);
    // The lower bound shows that a wait took place, with 50 ms of slack below the 300 ms set
    // above; the upper one leaves room for a busy machine.
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST_F(WorkspaceTest, OpensWithTheDefaultApplication)
{
    const fs::path record = m_home.path() / "xdg-open.args";
    writeRecorder(m_home.path() / "bin/xdg-open", record);
    EXPECT_TRUE(Workspace::openFile("/abs/My Project.fcp"));
    EXPECT_EQ(recorded(record), "/abs/My Project.fcp\n");

    // The replacement exits with 3, so openFile has to look at the exit status and not just at
    // whether the program started.
    writeRecorder(m_home.path() / "bin/xdg-open", record, 3);
    EXPECT_FALSE(Workspace::openFile("/abs/My Project.fcp"));

    fs::remove(m_home.path() / "bin/xdg-open");
    // The fixture's PATH still includes the system folders, where a real xdg-open could be found.
    // This narrower value is undone before the fixture restores its own.
    EnvironmentVariable onlyOurs("PATH", (m_home.path() / "bin").string());
    EXPECT_FALSE(Workspace::openFile("/abs/My Project.fcp"));
}

TEST_F(WorkspaceTest, RevealsInTheFileManager)
{
    // The handler runs on the connection's event loop thread, so the list it fills is guarded.
    std::mutex lock;
    std::vector<std::string> shown;
    auto connection = sdbus::createSessionBusConnection("org.freedesktop.FileManager1");
    auto fileManager = sdbus::createObject(*connection, "/org/freedesktop/FileManager1");
    fileManager->registerMethod("ShowItems")
        .onInterface("org.freedesktop.FileManager1")
        .implementedAs([&](const std::vector<std::string>& uris, const std::string&) {
            std::lock_guard guard(lock);
            shown = uris;
        });
    fileManager->finishRegistration();
    // The loop needs its own thread, because selectFile calls the handler from this one and has to
    // get its answer.
    connection->enterEventLoopAsync();

    EXPECT_TRUE(Workspace::selectFile("/Movies/Caf\xC3\xA9 cut.fcp"));
    connection->leaveEventLoop();
    std::lock_guard guard(lock);
    // The accented letter is two bytes in UTF-8, each escaped on its own, and the blank becomes
    // %20.
    EXPECT_THAT(shown, testing::ElementsAre("file:///Movies/Caf%C3%A9%20cut.fcp"));
}

TEST_F(WorkspaceTest, WithoutAFileManagerTheFolderIsOpened)
{
    const fs::path record = m_home.path() / "xdg-open.args";
    writeRecorder(m_home.path() / "bin/xdg-open", record);
    // The fallback opens the parent folder, so the file's own name does not reach the program.
    EXPECT_TRUE(Workspace::selectFile("/Movies/Project.fcp"));
    EXPECT_EQ(recorded(record), "/Movies\n");
}

} // namespace
