/*
 * Drives the authorization object through the polkit service and its helper process, with the
 * password prompt replaced by answers set in advance. A test queues answers, makes privileged
 * calls, and then checks the files, the number of prompts and whether the helper still runs. One
 * granted prompt starts a helper that serves later calls until the right is given up or the helper
 * dies. The last test passes commands straight to the service to see which ones are refused.
 */
#include "PrivilegeFixture.h"
#include "StandInPkexec.h"
#include "platform/desktop/SystemTools.h"

#include <cerrno>
#include <csignal>
#include <fstream>

namespace {

using platform::SystemTool;
using platform::systemToolPath;

// Reads the state letter that follows the program name in the process's stat file. The name stands
// in parentheses and may contain some itself, so the last one counts: in "812 (a) b) S 1" the
// letter two places on is S. A process that has ended but not been collected shows Z and counts as
// gone; a missing file gives empty text and also means gone.
bool processAlive(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close != std::string::npos && text.size() > close + 2 && text[close + 2] != 'Z';
}

// FWAuthorization over the real helper, started through a pkexec stand-in.
class PrivilegedHelperTest : public PrivilegeFixture {
protected:
    // The base class puts in its fake first, so the helper has to be set afterwards to replace it.
    void SetUp() override
    {
        PrivilegeFixture::SetUp();
        authorization().setPrivileges(m_helper);
    }
    void TearDown() override
    {
        authorization().authEnd();
        PrivilegeFixture::TearDown();
    }

    // Declared before m_helper, which is obtained from it. The base class's home is already there
    // by then.
    StandInPkexec m_pkexec{m_home.path() / "pkexec"};
    std::shared_ptr<platform::PolkitAdminPrivileges> m_helper = m_pkexec.privileges();
};

// The helper changes only the program's own folders: the tests work in the storage folder.
const std::string kStore = "Library/Application Support/Fernwick/Reelkeep/";

} // namespace

// Two answers are queued, but the five calls before authEnd() may use only the first. The second
// is for the removal after it.
TEST_F(PrivilegedHelperTest, OnePromptServesEveryPrivilegedCallUntilTheRightIsGivenUp)
{
    m_pkexec.answerNextPrompts({true, true});
    const std::string folder = path(kStore + "made/deeper");
    const std::string file = makeFile(kStore + "file.txt", "contents");
    const std::string other = makeFile(kStore + "other.txt");

    EXPECT_TRUE(authorization().authCreateDir(folder));
    EXPECT_TRUE(authorization().authCopyFile(file, folder + "/copy.txt"));
    EXPECT_TRUE(authorization().authMoveFile(other, folder + "/moved.txt"));
    EXPECT_TRUE(authorization().authRemoveFile(folder + "/copy.txt"));
    EXPECT_EQ(authorization().authExecTask(systemToolPath(SystemTool::Touch), {"-c", "--", file}, false), 0);

    // The helper answers once each tool has ended: every effect is in place already.
    EXPECT_TRUE(exists(folder + "/moved.txt"));
    EXPECT_FALSE(exists(other));
    EXPECT_FALSE(exists(folder + "/copy.txt"));
    // An assertion, because the next line needs the first prompt's helper to exist.
    ASSERT_EQ(m_pkexec.prompts().size(), 1u);
    const pid_t helper = m_pkexec.helperPid(0);
    EXPECT_TRUE(processAlive(helper));

    authorization().authEnd();
    // The helper ends in its own time once the right is given up, so its end is polled for.
    EXPECT_TRUE(waitUntil([&] { return !processAlive(helper); }));
    EXPECT_TRUE(authorization().authRemoveFile(folder));
    EXPECT_EQ(m_pkexec.prompts().size(), 2u);
    EXPECT_FALSE(exists(folder));
}

// Three calls need the right and each uses up one refusal. Asking isAuthorized() in between must
// not prompt, so the count is three, not four.
TEST_F(PrivilegedHelperTest, ADismissedPromptFailsEveryTimeAndTheNextCallAsksAgain)
{
    m_pkexec.answerNextPrompts({false, false, false});
    const std::string file = makeFile(kStore + "file.txt");
    const std::string target = path(kStore + "target.txt");

    EXPECT_FALSE(authorization().authMoveFile(file, target));
    EXPECT_FALSE(authorization().isAuthorized());
    EXPECT_FALSE(authorization().authCopyFile(file, target));
    // This call returns a status, so a dismissed prompt shows as a code of its own instead of
    // false.
    EXPECT_EQ(authorization().authExecTask(systemToolPath(SystemTool::Remove), {"-Rdf", "--", file}),
              FWAuthorization::kStatusNotAuthorized);
    EXPECT_TRUE(exists(file));
    EXPECT_FALSE(exists(target));
    EXPECT_EQ(m_pkexec.prompts().size(), 3u);

    // One accepted prompt covers both the move and the removal, which brings the total from three
    // to four.
    m_pkexec.answerNextPrompts({true});
    EXPECT_TRUE(authorization().authMoveFile(file, target));
    EXPECT_TRUE(exists(target));
    EXPECT_TRUE(authorization().authRemoveFile(target));
    EXPECT_EQ(m_pkexec.prompts().size(), 4u);
}

// The right was granted, yet its helper is killed from outside. The next call has to notice,
// prompt again and still do its work, so the caller sees plain success.
TEST_F(PrivilegedHelperTest, AHelperThatHasGoneIsAskedForAgain)
{
    m_pkexec.answerNextPrompts({true, true});
    const std::string file = makeFile(kStore + "file.txt");
    ASSERT_TRUE(authorization().authCreateDir(path(kStore + "first")));
    ::kill(m_pkexec.helperPid(0), SIGKILL);
    // Without this wait the move could begin while the old helper is still on its way out.
    EXPECT_TRUE(waitUntil([&] { return !processAlive(m_pkexec.helperPid(0)); }));

    EXPECT_TRUE(authorization().authMoveFile(file, path(kStore + "first/file.txt")));
    EXPECT_TRUE(exists(path(kStore + "first/file.txt")));
    EXPECT_EQ(m_pkexec.prompts().size(), 2u);
}

// A granted right must not turn the helper into a way to run arbitrary commands: the tool, its
// options and the paths all have to fit.
TEST_F(PrivilegedHelperTest, TheHelperRefusesAnythingButTheProgramsOwnOperations)
{
    m_pkexec.answerNextPrompts({true});
    // Asks the service directly, since the authorization object's own calls would not produce most
    // of these commands.
    ASSERT_TRUE(m_helper->requestAdminRight());
    // Lies inside the storage folder, so cases such as the shell or the extra option can't be put
    // down to a forbidden place.
    const std::string marker = path(kStore + "marker");
    const std::string& touch = systemToolPath(SystemTool::Touch);
    const std::string& mkdir = systemToolPath(SystemTool::MakeDirectory);
    const std::string elsewhere = (m_home.path() / "elsewhere").string(); // not made by naming it
    const struct {
        const char* what;
        std::vector<std::string> command;
    } refused[] = {
        {"a shell", {"/bin/sh", "-c", "touch '" + marker + "'"}},
        {"another tool path", {"/bin/touch", "-c", "--", marker}},
        {"other options", {touch, "--", marker}},
        {"a relative path", {mkdir, "-p", "--", "marker"}},
        {"a path that climbs", {mkdir, "-p", "--", path(kStore + "made") + "/../marker"}},
        {"an option more", {mkdir, "-p", "-m", "777", "--", marker}},
        {"a protected folder", {systemToolPath(SystemTool::Chmod), "644", "/Volumes"}},
        {"a folder that is not the program's", {mkdir, "-p", "--", elsewhere + "/marker"}},
        {"a copy out of the program's folders",
         {systemToolPath(SystemTool::Copy), "-f", "-p", "-R", "--", marker, elsewhere}},
    };
    for (const auto& c : refused) {
        // The first word is the tool; the rest are its arguments.
        const std::vector<std::string> arguments(c.command.begin() + 1, c.command.end());
        EXPECT_EQ(m_helper->runPrivileged(c.command.front(), arguments, true), EPERM) << c.what;
        // The error code alone would not show that nothing ran, so the two targets are looked for
        // after each case.
        EXPECT_FALSE(exists(marker)) << c.what;
        EXPECT_FALSE(exists(elsewhere)) << c.what;
    }
    // The same marker in the proper form is accepted. This shows that the helper still serves
    // after the refusals, on the same single prompt.
    EXPECT_EQ(m_helper->runPrivileged(mkdir, {"-p", "--", marker}, true), 0);
    EXPECT_TRUE(exists(marker));
    EXPECT_EQ(m_pkexec.prompts().size(), 1u);
}
