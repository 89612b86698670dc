/*
 * Creates, copies, moves and removes files as the super-user through FWAuthorization, with a
 * running polkit deciding on the right to do so. The controller is shared by the whole process, so
 * the fixture gives up any right before and after each test, and one test cannot live off the
 * password of another. An agent inside the process answers the password prompts and counts them,
 * and that count shows when a right was reused and when it was asked for again. Helper processes
 * are counted through /proc.
 */
#include "TempHome.h"
#include "platform/privileges/PolkitTextAgent.h"
#include "support/FWAuthorization.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using reelkeep::FWAuthorization;

namespace {

// A variable that is not set reads as empty, which SetUp then refuses in the case of the password.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A process's /proc stat line; empty when the process has gone meanwhile, which a read of its open
// file then reports as an error (ESRCH).
std::string statLine(const fs::path& process)
{
    const int fd = ::open((process / "stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    // The name, the state and the parent stand at the start of the line, so one read of this size
    // is enough for them.
    char buffer[1024];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return count > 0 ? std::string(buffer, static_cast<size_t>(count)) : std::string();
}

// Processes whose parent is this one and whose name starts with prefix.
int childrenNamed(const std::string& prefix)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        // Entries of /proc whose names are not all digits are not processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = statLine(entry.path());
        // The name stands in parentheses and may hold spaces and parentheses itself, so it runs
        // from the first opening one to the last closing one.
        const size_t open = stat.find('('), close = stat.rfind(')');
        // Guards the fixed offsets below. In "42 (name) S 17", the state S is two characters after
        // the closing parenthesis and the parent 17 begins four after it.
        if (open == std::string::npos || close == std::string::npos || stat.size() < close + 4)
            continue;
        const std::string name = stat.substr(open + 1, close - open - 1);
        const char state = stat[close + 2];
        const long parent = std::strtol(stat.c_str() + close + 4, nullptr, 10);
        // A process in state Z has ended and waits to be collected, so it does not count as
        // running. The kernel cuts names to 15 characters, which is why the tests look for a
        // prefix of exactly that length.
        count += parent == ::getpid() && state != 'Z' && name.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

// polkit's text agent for this process, typing the answers the test gives in advance, one per
// password prompt (none left: an empty password, which fails).
class ScriptedAgent {
public:
    void answerNextPrompts(const std::vector<std::string>& answers)
    {
        // New answers go behind those still waiting, and the lock is needed because a prompt may
        // arrive on another thread than the test's.
        std::lock_guard guard(m_lock);
        m_answers.insert(m_answers.end(), answers.begin(), answers.end());
    }
    int prompts() const
    {
        std::lock_guard guard(m_lock);
        return m_prompts;
    }
    bool isRegistered() const { return m_agent.isRegistered(); }

private:
    std::string answer()
    {
        std::lock_guard guard(m_lock);
        // Counted before the answers are looked at, so a prompt that finds none left shows up in
        // prompts() too.
        ++m_prompts;
        if (m_answers.empty())
            return "";
        std::string next = m_answers.front();
        m_answers.erase(m_answers.begin());
        return next;
    }

    mutable std::mutex m_lock;
    std::vector<std::string> m_answers;
    int m_prompts = 0;
    // Declared last on purpose: its callback uses the lock, the answers and the count, so they
    // have to be built before the agent registers and must outlive it.
    platform::PolkitTextAgent m_agent{[this](const std::string&) { return answer(); }};
};

// Looks at the path itself without following a symbolic link; a path that does not exist gives
// false.
bool ownedByTheSuperUser(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && info.st_uid == 0;
}

// The program's privileged path as it runs for a user: pkexec, polkitd, the helper running as
// the super-user. Runs under run-with-polkit.sh.
class PolkitFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The super-user would need no password, and the tests could then say nothing about the
        // prompts.
        ASSERT_NE(::getuid(), 0u) << "run this as an ordinary user (run-with-polkit.sh)";
        ASSERT_FALSE(m_password.empty());
        authorization().authEnd();
    }
    void TearDown() override { authorization().authEnd(); }

    static FWAuthorization& authorization() { return FWAuthorization::sharedController(); }
    // The helper changes only the program's own folders; what it makes there belongs to the super-user.
    std::string inStorageFolder(const std::string& name) const
    {
        return m_home.file("Library/Application Support/Fernwick/Reelkeep/" + name).string();
    }

    // Each test gets a home of its own, so the folders made by one are not found by the next.
    TempHome m_home;
    const std::string m_password = environment("REELKEEP_TEST_ADMIN_PASSWORD");
};

// The desktop's dialog, played by an agent that answers for the user.
class RealPolkitTest : public PolkitFixture {
protected:
    void SetUp() override
    {
        PolkitFixture::SetUp();
        ASSERT_TRUE(m_agent.isRegistered());
    }

    // Registered while the fixture is constructed, before SetUp asks about it. Tests on
    // PolkitFixture alone have no such agent.
    ScriptedAgent m_agent;
};

} // namespace

TEST_F(RealPolkitTest, OnePasswordServesEveryPrivilegedCallOfTheRun)
{
    // One answer for five calls: a second prompt would get an empty password, fail its call and
    // raise the count to 2.
    m_agent.answerNextPrompts({m_password});
    const std::string mine = (m_home.path() / "mine.txt").string();
    std::ofstream(mine) << "contents";
    const std::string folder = inStorageFolder("run");

    EXPECT_TRUE(authorization().authCreateDir(folder));
    EXPECT_TRUE(authorization().authCopyFile(mine, folder + "/copy.txt"));
    EXPECT_TRUE(authorization().authMoveFile(folder + "/copy.txt", folder + "/moved.txt"));
    EXPECT_TRUE(authorization().authCopyFile(mine, folder + "/second.txt"));
    EXPECT_TRUE(authorization().authRemoveFile(folder + "/second.txt"));

    EXPECT_TRUE(ownedByTheSuperUser(folder));
    EXPECT_TRUE(fs::exists(folder + "/moved.txt"));
    EXPECT_FALSE(fs::exists(folder + "/copy.txt"));
    EXPECT_FALSE(fs::exists(folder + "/second.txt"));
    EXPECT_EQ(m_agent.prompts(), 1);
    // The five calls above share one helper process, which stays alive between them.
    EXPECT_EQ(childrenNamed("reelkeep-privil"), 1);

    // Giving up the right ends the helper.
    authorization().authEnd();
    // The helper ends in its own time, so this looks again every 50 ms, for 5 seconds at the most.
    for (int i = 0; i < 100 && childrenNamed("reelkeep-privil") > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(childrenNamed("reelkeep-privil"), 0);
}

TEST_F(RealPolkitTest, AFailedPromptReturnsNoEveryTimeAndTheNextCallAsksAgain)
{
    // Each call uses up one answer: the first two calls are refused after a single prompt each,
    // and the third gets the right password. A refusal is thus neither remembered nor asked again
    // within the same call.
    m_agent.answerNextPrompts({"not the password", "not the password either", m_password});
    const std::string folder = inStorageFolder("refused");

    EXPECT_FALSE(authorization().authCreateDir(folder));
    EXPECT_FALSE(authorization().isAuthorized());
    EXPECT_FALSE(authorization().authCreateDir(folder));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(m_agent.prompts(), 2);

    EXPECT_TRUE(authorization().authCreateDir(folder));
    EXPECT_TRUE(ownedByTheSuperUser(folder));
    EXPECT_TRUE(authorization().authRemoveFile(folder));
    EXPECT_FALSE(fs::exists(folder));
    // Still 3 after the removal, which reused the right that the third prompt obtained.
    EXPECT_EQ(m_agent.prompts(), 3);
}

// Uses the fixture without the agent, so the right can come from the name and password alone.
TEST_F(PolkitFixture, ANameAndPasswordObtainTheRightWithoutADialog)
{
    const std::string folder = inStorageFolder("by-password");
    // Captured across both refusals: a known user with a wrong password, and an unknown user with
    // the right one. The message has to appear at least once and does not say which of the two was
    // wrong.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(authorization().authStartWithUser(std::string("rkadmin"), std::string("not the password")));
    EXPECT_FALSE(authorization().authStartWithUser(std::string("reelkeep-no-such-user"), m_password));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Authorization failed. Invalid username or password"),
              std::string::npos);
    EXPECT_FALSE(authorization().isAuthorized());

    // Fatal, because without the right the calls below would ask for it themselves.
    ASSERT_TRUE(authorization().authStartWithUser(std::string("rkadmin"), m_password));
    EXPECT_TRUE(authorization().authCreateDir(folder));
    EXPECT_TRUE(ownedByTheSuperUser(folder));
    EXPECT_TRUE(authorization().authRemoveFile(folder));
    EXPECT_FALSE(fs::exists(folder));
}
