/*
 * Checks which privileged commands are let through and that none of them reaches past the
 * program's own folders, even by way of symbolic links. The fixture builds a small machine in a
 * throwaway home and runs commands on it in this process, without a helper or a prompt. Small
 * builders spell out the exact command forms, and a test then compares the outcome with the files
 * afterwards. The last test uses real system paths and therefore only asks for the refusal. The
 * fixture needs the super-user, because it gives a folder to another user.
 */
#include "TempHome.h"
#include "platform/desktop/SystemTools.h"
#include "support/PrivilegedOperations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::SystemTool;
using platform::systemToolPath;
using reelkeep::PrivilegedPlaces;

namespace {

constexpr uid_t kCaller = 65534; // the user the helper acts for: not the super-user who runs the test

const std::string& tool(SystemTool which) { return systemToolPath(which); }
// The options are part of what is checked, so this and the other builders must keep them word for
// word: a removal with -rf in place of -Rdf is refused.
std::vector<std::string> copyCommand(const std::string& from, const std::string& to)
{
    return {tool(SystemTool::Copy), "-f", "-p", "-R", "--", from, to};
}
std::vector<std::string> moveCommand(const std::string& from, const std::string& to)
{
    return {tool(SystemTool::Move), "-f", "--", from, to};
}
std::vector<std::string> removeCommand(const std::string& path)
{
    return {tool(SystemTool::Remove), "-Rdf", "--", path};
}
std::vector<std::string> chmodCommand(const std::string& path) { return {tool(SystemTool::Chmod), "644", path}; }
std::vector<std::string> mkdirCommand(const std::string& path)
{
    return {tool(SystemTool::MakeDirectory), "-p", "--", path};
}
std::vector<std::string> touchCommand(const std::string& path) { return {tool(SystemTool::Touch), "-c", "--", path}; }

// The mask drops the file type and keeps the permission bits with set-user-id, set-group-id and
// sticky. A path that can't be read gives 0. Links are followed.
mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A missing file reads as empty text, so comparing it with expected contents fails without a
// separate check.
std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A throwaway machine: its root stands for "/", with the user's home inside it, and the places
// of both made. Files outside the places stand for the machine's own (/etc and the like).
class PrivilegedOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"home/Library/LaunchAgents", "home/Library/Application Support/Fernwick/Reelkeep",
                                   "home/.Trash", "Applications", "Library/LaunchAgents", "etc", "tmp/mine"})
            fs::create_directories(root() / folder);
        // Only the folder is handed to the caller; the job file written into it below belongs to
        // whoever runs the test. Changing the owner fails for an ordinary user, and the assertion
        // then ends the set-up.
        ASSERT_EQ(::chown((root() / "tmp/mine").c_str(), kCaller, kCaller), 0);
        // The two files differ in who may read them: this one only its owner, the next one
        // everybody. Copying the second into the storage folder is allowed, copying the first is
        // refused.
        write("etc/shadow", "secret", 0600);
        write("etc/passwd", "accounts", 0644);
        write("tmp/mine/job.plist", "new job", 0644);
        write("home/Library/Application Support/Fernwick/Reelkeep/Film.00001.fcp", "version", 0644);
    }

    fs::path root() const { return m_home.path() / "machine"; }
    std::string at(const std::string& relative) const { return (root() / relative).string(); }
    std::string store(const std::string& name) const
    {
        return at("home/Library/Application Support/Fernwick/Reelkeep/" + name);
    }
    // The last argument moves the machine's root into the throwaway folder. Leaving it out, as the
    // last test does, makes the places refer to the real one.
    PrivilegedPlaces places() const { return PrivilegedPlaces::forUser(at("home"), kCaller, root().string()); }
    void write(const std::string& relative, const std::string& contents, mode_t mode) const
    {
        // The mode is set after writing, so the process's umask has no say in it.
        std::ofstream(root() / relative) << contents;
        fs::permissions(root() / relative, fs::perms(mode));
    }
    // The outcome as a word: "done", "failed" or "refused".
    std::string carryOut(const std::vector<std::string>& command) const
    {
        // Refusal is looked at before the error, so "refused" means the rules said no, and
        // "failed" that a permitted operation went wrong. The error text then shows up in the
        // test's message.
        const reelkeep::PrivilegedOutcome outcome = reelkeep::carryOutPrivilegedOperation(command, places());
        return outcome.refusal ? "refused"
               : outcome.error ? "failed: " + std::string(std::strerror(outcome.error))
                               : "done";
    }

    TempHome m_home;
};

} // namespace

// The cases run in order and build on each other: the job is moved in before its mode is set, and
// the folder Versions/Film.fcp is made before passwd is copied into it and then touched there.
TEST_F(PrivilegedOperationsTest, OnlyTheProgramsOwnOperationsOnItsOwnFoldersAreCarriedOut)
{
    const std::string agents = at("home/Library/LaunchAgents/");
    // These links lead from the program's folders to the machine's own. The third lies at
    // home/evil, since two steps up from LaunchAgents is the home; the climbing case later goes
    // through it to etc/passwd.
    fs::create_symlink(at("etc"), store("LinkedFolder"));
    fs::create_symlink(at("etc/shadow"), agents + "linked.plist");
    fs::create_symlink(at("etc"), at("home/Library/LaunchAgents/../../evil"));
    const struct {
        const char* what;
        std::vector<std::string> command;
        std::string expected;
    } cases[] = {
        {"a job moved into place from the caller's folder", moveCommand(at("tmp/mine/job.plist"), agents + "job.plist"),
         "done"},
        {"its mode set", chmodCommand(agents + "job.plist"), "done"},
        {"a version to the Trash", moveCommand(store("Film.00001.fcp"), at("home/.Trash")), "done"},
        {"a folder in the storage folder", mkdirCommand(store("Versions/Film.fcp")), "done"},
        {"a copy into the storage folder", copyCommand(at("etc/passwd"), store("Versions/Film.fcp")), "done"},
        {"an installation into Applications", copyCommand(at("tmp/mine"), at("Applications")), "done"},
        {"a machine-wide job removed", removeCommand(at("Library/LaunchAgents/old.plist")), "done"},
        {"a link among the jobs removed, not followed", removeCommand(agents + "linked.plist"), "done"},
        {"the times of a version", touchCommand(store("Versions/Film.fcp/passwd")), "done"},
        {"removing a machine folder", removeCommand(at("etc")), "refused"},
        {"copying over a machine file", copyCommand(at("tmp/mine/job.plist"), at("etc/passwd")), "refused"},
        {"moving over a machine file", moveCommand(at("tmp/mine/job.plist"), at("etc/passwd")), "refused"},
        {"moving a machine file into the jobs", moveCommand(at("etc/shadow"), agents + "stolen.plist"), "refused"},
        {"copying a secret out", copyCommand(at("etc/shadow"), store("shadow")), "refused"},
        {"the mode of a machine file", chmodCommand(at("etc/shadow")), "refused"},
        {"a place itself removed", removeCommand(at("home/Library/LaunchAgents")), "refused"},
        {"through a link in the storage folder", removeCommand(store("LinkedFolder/passwd")), "refused"},
        {"copying into a linked folder", copyCommand(at("etc/passwd"), store("LinkedFolder")), "refused"},
        {"a path that climbs out", removeCommand(agents + "../../evil/passwd"), "refused"},
        {"another option", {tool(SystemTool::Remove), "-rf", "--", agents + "job.plist"}, "refused"},
        {"another tool", {"/bin/sh", "-c", "rm -rf " + agents}, "refused"},
    };
    // Removing old.plist counts as done although the set-up never made it: a forced removal
    // doesn't mind a missing file.
    for (const auto& c : cases)
        EXPECT_EQ(carryOut(c.command), c.expected) << c.what;

    EXPECT_EQ(contentsOf(agents + "job.plist"), "new job");
    // The target was a folder, so the version went into it under its own name. The same holds for
    // passwd and the installed folder below.
    EXPECT_TRUE(fs::exists(at("home/.Trash/Film.00001.fcp")));
    EXPECT_EQ(contentsOf(store("Versions/Film.fcp/passwd")), "accounts");
    EXPECT_TRUE(fs::is_directory(at("Applications/mine")));
    // Asks about the link and not its target, so a link left behind would be found even if it
    // pointed nowhere.
    EXPECT_FALSE(fs::exists(fs::symlink_status(agents + "linked.plist")));
    // The machine's files are as they were.
    EXPECT_EQ(contentsOf(at("etc/shadow")), "secret");
    EXPECT_EQ(modeOf(at("etc/shadow")), 0600u);
    EXPECT_EQ(contentsOf(at("etc/passwd")), "accounts");
    EXPECT_FALSE(fs::exists(store("shadow")));
    EXPECT_FALSE(fs::exists(agents + "stolen.plist"));
}

// The job's own name is the link here, in an otherwise permitted folder. Changing, overwriting or
// moving through it is refused, whereas removing such a link is allowed in the test above.
TEST_F(PrivilegedOperationsTest, ALinkAsTheLastStepIsNeverFollowed)
{
    const std::string job = at("home/Library/LaunchAgents/job.plist");
    fs::create_symlink(at("etc/shadow"), job);
    EXPECT_EQ(carryOut(chmodCommand(job)), "refused");
    EXPECT_EQ(carryOut(touchCommand(job)), "refused");
    EXPECT_EQ(carryOut(copyCommand(at("tmp/mine/job.plist"), job)), "refused");
    EXPECT_EQ(carryOut(moveCommand(job, store("moved.plist"))), "refused");
    // Setting mode 644 through the link would have turned 0600 into 0644.
    EXPECT_EQ(modeOf(at("etc/shadow")), 0600u);
    EXPECT_EQ(contentsOf(at("etc/shadow")), "secret");
}

TEST_F(PrivilegedOperationsTest, ALinkSwappedInAfterTheCheckIsNotFollowed)
{
    // The folder is checked and held open; what its name points at afterwards makes no difference.
    const std::string versions = store("Versions");
    fs::create_directories(versions);
    write("home/Library/Application Support/Fernwick/Reelkeep/Versions/Film.fcp", "version", 0600);
    // Shared by both threads, hence atomic.
    std::atomic<bool> done = false;
    // Each turn takes the folder through three states: moved aside, replaced by a link to etc, and
    // put back. Removing the link leaves etc itself alone.
    std::thread swapper([&] {
        const std::string aside = store("Versions.aside");
        while (!done) {
            fs::rename(versions, aside);
            fs::create_symlink(at("etc"), versions);
            fs::remove(versions);
            fs::rename(aside, versions);
        }
    });
    // The outcomes are ignored, because a round may be done, refused or failed depending on the
    // state it meets. The names passwd and shadow also exist in etc, so a followed link would
    // overwrite one and delete the other.
    for (int i = 0; i < 300; ++i) {
        carryOut(chmodCommand(versions + "/Film.fcp"));
        carryOut(copyCommand(at("tmp/mine/job.plist"), versions + "/passwd"));
        carryOut(removeCommand(versions + "/shadow"));
    }
    // Has to come before the join, or the loop would never end and the test would hang.
    done = true;
    swapper.join();
    EXPECT_EQ(modeOf(at("etc/shadow")), 0600u);
    EXPECT_EQ(contentsOf(at("etc/shadow")), "secret");
    EXPECT_EQ(contentsOf(at("etc/passwd")), "accounts");
}

TEST(PrivilegedOperationsRefusal, TheMachinesOwnFilesAreRefusedFromTheCommandAlone)
{
    // Checked only, never carried out: these name the real machine.
    const PrivilegedPlaces places = PrivilegedPlaces::forUser("/home/someone", kCaller);
    // Some of these name machine paths, one lies in the home but outside the places, one is a
    // place itself, and the last climbs out of a place with "..".
    const std::vector<std::vector<std::string>> hostile = {
        removeCommand("/etc"),
        copyCommand("/tmp/x", "/etc/sudoers"),
        moveCommand("/tmp/p", "/etc/passwd"),
        chmodCommand("/etc/shadow"),
        {tool(SystemTool::Chown), "root:wheel", "/etc/shadow"},
        mkdirCommand("/etc/cron.d/x"),
        touchCommand("/etc/shadow"),
        removeCommand("/home/someone/Documents"),
        removeCommand("/home/someone/Library/LaunchAgents"),
        removeCommand("/home/someone/Library/LaunchAgents/../../.ssh"),
    };
    // A refusal comes back as its reason and no value means permission. The last word of the
    // command is the path, which labels a failing case.
    for (const auto& command : hostile)
        EXPECT_TRUE(reelkeep::refusalOfPrivilegedOperation(command, places)) << command.back();
    EXPECT_EQ(reelkeep::refusalOfPrivilegedOperation(removeCommand("/etc"), places),
              "/etc is not in one of Reelkeep's own folders");
    // The counterpart: a path inside a place passes, so the refusals above aren't a blanket no.
    // The check answers without changing the file's mode.
    EXPECT_FALSE(
        reelkeep::refusalOfPrivilegedOperation(chmodCommand("/home/someone/Library/LaunchAgents/a.plist"), places));
}
