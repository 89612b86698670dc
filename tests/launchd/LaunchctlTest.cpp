/*
 * Drives the real launchctl and the agent runner behind it, and judges them by what they leave
 * behind: lines in the record file, the output of "launchctl list", the runner's log and entries
 * in /proc. The tests cover the triggers that start a job, the rule that a job has at most one run
 * at a time, unloading, the refusal of bad job files, and the end of the runner itself. They
 * depend on real time. The sleeps and limits are matched to the length of the scripts' runs and to
 * the one-second intervals, so changing one of them may call for changing the others.
 */
#include "LaunchAgentsFixture.h"

#include "DamagedFiles.h"
#include "IoPriority.h"

#include <csignal>
#include <fstream>
#include <sys/mount.h>
#include <sys/syscall.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::PlistDictionary;

namespace {

// The pid of a running job from "launchctl list"; 0 when it is not running.
pid_t runningPid(const std::string& listing, const std::string& label)
{
    std::istringstream lines(listing);
    // A listing line is pid, status and label with tabs between. Requiring the tab before the
    // label stops a longer label with the same ending from matching. A leading '-' marks a job
    // that is not running and 'P' the heading; for "812\t0\tcom.example.a", stol stops at the
    // first tab and gives 812.
    for (std::string line; std::getline(lines, line);)
        if (line.size() > label.size() && line.ends_with("\t" + label) && line[0] != '-' && line[0] != 'P')
            return static_cast<pid_t>(std::stol(line));
    return 0;
}

// Returns an empty text when the process is gone, which isAlive then takes as not alive.
std::string procFile(pid_t pid, const char* name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Alive and not a zombie waiting for a parent that no longer looks.
bool isAlive(pid_t pid)
{
    const std::string stat = procFile(pid, "stat");
    // The program name stands in parentheses and may contain spaces and parentheses itself, so the
    // last ')' is the one to go by. In "123 (sleep) S 1" it is at index 10 and the state letter at
    // 12.
    const size_t close = stat.rfind(')');
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

} // namespace

TEST_F(LaunchAgentsFixture, WatchedFileStartsTheJobOnceWhenWrittenInPlaceOrReplacedByARename)
{
    const std::string watched = path("Movies/Cut.fcp");
    std::ofstream(watched) << "v1";
    load(writeJob("com.example.watcher", {{"Program", recordingProgram()},
                                          {"ProgramArguments", strings({"Reelkeep", "-process"})},
                                          {"WatchPaths", strings({watched})}}));
    // Leaves time for a mistaken start at the load to show up in the record.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(starts(), 0u) << "nothing has changed yet";

    std::ofstream(watched, std::ios::app) << "v2";
    EXPECT_TRUE(waitUntil([&] { return starts() == 1; }, 2s));

    // A save through a temporary file renamed over the original, as editors and atomic writers do.
    std::ofstream(path("Movies/.Cut.fcp.tmp")) << "v3";
    // The rename puts a different file under the watched name, so a watch tied to the old file
    // alone would miss this save and the ones after it.
    fs::rename(path("Movies/.Cut.fcp.tmp"), watched);
    EXPECT_TRUE(waitUntil([&] { return starts() == 2; }, 2s));

    std::ofstream(path("Movies/Other.fcp")) << "not watched";
    // The pause serves two purposes: a start for the unrelated file would show by now, and so
    // would a late second start for either save.
    std::this_thread::sleep_for(700ms);
    ASSERT_EQ(starts(), 2u) << "one start per save, none for other files";
    // Argument zero is not part of $*, so "-process" is what follows the pid.
    EXPECT_TRUE(recordLines("start ")[0].ends_with(" -process"));
}

TEST_F(LaunchAgentsFixture, RunsTheProgramWithArgumentZeroAsGivenItsNiceValueAndIdleIo)
{
    const std::string label = "com.example.priorities";
    load(writeJob(label, {{"Program", "/bin/sleep"},
                          {"ProgramArguments", strings({"Reelkeep", "30"})},
                          {"RunAtLoad", true},
                          {"Nice", 15},
                          {"LowPriorityIO", true}}));
    pid_t pid = 0;
    // The assignment inside the condition keeps the pid from the very listing that ended the wait.
    ASSERT_TRUE(waitUntil([&] { return (pid = runningPid(launchctl({"list"}).output, label)) > 0; }));

    // The kernel ends each argument with a null byte, so 8 + 1 + 2 + 1 makes 12 bytes, and the
    // length is given because the constructor would otherwise stop at the first null. The literal
    // is split because "\030" would be read as one octal escape.
    EXPECT_EQ(procFile(pid, "cmdline"), std::string("Reelkeep\0"
                                                    "30\0",
                                                    12));
    const std::string stat = procFile(pid, "stat");
    // Skipping ") " makes the state, field 3 of the line, element 0 of the values; field 19 is
    // therefore element 16.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
    ASSERT_GT(values.size(), 16u);
    EXPECT_EQ(values[16], "15") << "field 19 of stat is the nice value";
    // Called by number because glibc has no wrapper for it. The result combines a class with a
    // level, hence classOf.
    const long ioPriority = ::syscall(SYS_ioprio_get, launchd::ioprio::whoProcess, pid);
    EXPECT_EQ(launchd::ioprio::classOf(ioPriority), launchd::ioprio::classIdle);
    ::kill(pid, SIGTERM);
}

TEST_F(LaunchAgentsFixture, StartIntervalRepeatsFromTheLoad)
{
    load(writeJob("com.example.interval", {{"Program", recordingProgram()}, {"StartInterval", 1}}));
    // Half of the one-second interval, so a start by now could not come from the interval.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(starts(), 0u) << "the first start is one interval after the load";
    // Two starts fall due about one and two seconds after the load, and the limit leaves more than
    // a second to spare.
    EXPECT_TRUE(waitUntil([&] { return starts() >= 2; }, 3s));
}

TEST_F(LaunchAgentsFixture, RunAtLoadStartsOnceAtTheLoad)
{
    load(writeJob("com.example.atload", {{"Program", recordingProgram()}, {"RunAtLoad", true}}));
    EXPECT_TRUE(waitUntil([&] { return starts() == 1; }, 1s));
    // Long enough for an unwanted second start to appear after the first.
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(starts(), 1u);
}

TEST_F(LaunchAgentsFixture, NeverRunsTwoInstancesOfOneJobAndRunsAgainForAChangeSeenDuringARun)
{
    const std::string watched = path("Movies/Cut.fcp");
    std::ofstream(watched) << "v1";
    // Gives one job three reasons to start, with runs as long as the interval, so that they are
    // bound to collide.
    load(writeJob("com.example.busy", {{"Program", recordingProgram(1.0)},
                                       {"RunAtLoad", true},
                                       {"StartInterval", 1},
                                       {"WatchPaths", strings({watched})}}));
    ASSERT_TRUE(waitUntil([&] { return starts() == 1; }, 1s));
    // Changes while the first run sleeps, and the interval falling due in the middle of it.
    std::this_thread::sleep_for(300ms);
    std::ofstream(watched, std::ios::app) << "v2";
    std::this_thread::sleep_for(300ms);
    std::ofstream(watched, std::ios::app) << "v3";
    // Asks for at least two finished runs, not exactly two, because the interval may add more of
    // its own.
    EXPECT_TRUE(waitUntil([&] { return recordLines("end ").size() >= 2; }, 4s));

    std::ifstream in(recordPath());
    int running = 0;
    for (std::string line; std::getline(in, line);) {
        // The script writes nothing but start and end lines, so whatever is not a start counts as
        // an end. The sum is the number of runs in progress at that point of the record and must
        // not go above 1.
        running += line.starts_with("start ") ? 1 : -1;
        EXPECT_LE(running, 1) << "two instances at once";
    }
    // Shows that a change was noticed during a run and remembered, and that the later run was not
    // just the interval's doing.
    EXPECT_NE(runnerLog().find("a watched path changed while it runs; starting again when it ends"), std::string::npos);
}

TEST_F(LaunchAgentsFixture, ARunThatReloadsItsOwnJobGoesOnAndStillCountsAsTheJobsRun)
{
    // As a processing run does at its end: unload and load its own job, then finish.
    const std::string watched = path("Movies/Cut.fcp");
    std::ofstream(watched) << "v1";
    // The script needs the job file's path before writeJob creates the file, so the path is
    // spelled out here and must match the one writeJob forms from the label.
    const std::string file = path("Library/LaunchAgents/com.example.reload.plist");
    const std::string launchctlPath = (testpaths::toolsDir() / "launchctl").string();
    const std::string program = path("bin/reloading");
    // Written by hand because recordingProgram has no place for the two launchctl calls between
    // start and end. The sleep after the reload keeps the run going while the job is already the
    // newly loaded one.
    std::ofstream(program) << "#!/bin/sh\n"
                           << "echo \"start $$\" >> '" << recordPath() << "'\n"
                           << "'" << launchctlPath << "' unload '" << file << "'\n"
                           << "'" << launchctlPath << "' load '" << file << "'\n"
                           << "sleep 1\n"
                           << "echo \"end $$\" >> '" << recordPath() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    load(writeJob("com.example.reload", {{"Program", program}, {"WatchPaths", strings({watched})}}));

    std::ofstream(watched, std::ios::app) << "v2";
    ASSERT_TRUE(waitUntil([&] { return starts() == 1; }, 2s));
    std::this_thread::sleep_for(600ms); // reloaded by now, and still running
    // This change reaches the job as loaded again by its own run. If that run were forgotten in
    // the reload, a second one would start beside it at once.
    std::ofstream(watched, std::ios::app) << "v3";
    EXPECT_TRUE(waitUntil([&] { return recordLines("end ").size() == 2; }, 5s));
    EXPECT_EQ(recordLines("start ").size(), 2u) << "the change during the run starts it once more afterwards";

    std::ifstream in(recordPath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(lines, (std::vector<std::string>{"start", "end", "start", "end"}));
}

TEST_F(LaunchAgentsFixture, UnloadAndRemoveStopFurtherStarts)
{
    const std::string watched = path("Movies/Cut.fcp");
    std::ofstream(watched) << "v1";
    const std::string file =
        writeJob("com.example.unload", {{"Program", recordingProgram()}, {"WatchPaths", strings({watched})}});
    load(file);
    EXPECT_EQ(launchctl({"unload", file}).status, 0);
    std::ofstream(watched, std::ios::app) << "v2";
    // The same pause that is used above for a change that must not start anything.
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(starts(), 0u);
    // The heading alone means that no job is loaded.
    EXPECT_EQ(launchctl({"list"}).output, "PID\tStatus\tLabel\n");

    const Result again = launchctl({"unload", file});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.error.find("com.example.unload is not loaded"), std::string::npos) << again.error;

    // Unloading left the file in place, so it can be loaded again. This time the job is taken out
    // by remove, which goes by label where unload goes by file.
    load(file);
    EXPECT_EQ(launchctl({"remove", "com.example.unload"}).status, 0);
    EXPECT_EQ(launchctl({"list"}).output, "PID\tStatus\tLabel\n");
    EXPECT_EQ(launchctl({"remove", "com.example.unload"}).status, 1);
}

TEST_F(LaunchAgentsFixture, ListShowsTheRunningPidThenTheLastExitStatus)
{
    const std::string label = "com.example.status";
    // Half a second gives the polling below time to see the pid, and an exit status of 3 cannot be
    // mistaken for the 0 of a job that has not run.
    load(writeJob(label, {{"Program", recordingProgram(0.5, 3)},
                          {"ProgramArguments", strings({"Reelkeep", "-repopulate"})},
                          {"RunAtLoad", true}}));
    EXPECT_TRUE(waitUntil([&] { return runningPid(launchctl({"list"}).output, label) > 0; }));
    // Once the run is over, a dash takes the place of the pid and the status changes from 0 to 3.
    // The whole output is compared, so no other job may be listed.
    EXPECT_TRUE(waitUntil([&] { return launchctl({"list"}).output == "PID\tStatus\tLabel\n-\t3\t" + label + "\n"; }));

    const Result job = launchctl({"list", label});
    EXPECT_EQ(job.status, 0);
    EXPECT_NE(job.output.find("\t\"LastExitStatus\" = 3;\n"), std::string::npos) << job.output;
    EXPECT_NE(job.output.find("\t\"ProgramArguments\" = (\n\t\t\"Reelkeep\";\n\t\t\"-repopulate\";\n\t);\n"),
              std::string::npos)
        << job.output;

    const Result unknown = launchctl({"list", "com.example.none"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.error.find("Could not find service \"com.example.none\""), std::string::npos) << unknown.error;

    const std::string log = runnerLog();
    // job-0 is the first script this fixture made, so no other recordingProgram call may come
    // before the one above.
    EXPECT_NE(log.find(label + ": started " + path("bin/job-0") + " (pid "), std::string::npos) << log;
    EXPECT_NE(log.find(" exited with status 3\n"), std::string::npos) << log;
}

TEST_F(LaunchAgentsFixture, RefusesJobFilesItCannotTrust)
{
    const std::string program = recordingProgram();
    struct Case {
        std::string file;
        std::string message;
    };
    const std::string groupWritable = writeJob("com.example.open", {{"Program", program}});
    ::chmod(groupWritable.c_str(), 0664);
    // writeJob would add a label, so this file is written directly.
    const std::string noLabel = path("Library/LaunchAgents/nolabel.plist");
    EXPECT_TRUE(platform::PropertyList::writeFile(noLabel, PlistDictionary{{"Program", program}}));
    const std::string noProgram = writeJob("com.example.noprogram", {{"RunAtLoad", true}});
    const std::string garbage = path("Library/LaunchAgents/garbage.plist");
    std::ofstream(garbage) << "<plist><dict><key>Label";
    const std::string loaded = writeJob("com.example.twice", {{"Program", program}});
    // Loaded once beforehand, so that the last case meets a job that is already there. The file
    // itself is sound.
    load(loaded);

    const std::vector<Case> cases = {
        {path("Library/LaunchAgents/missing.plist"), "Couldn't stat("},
        {groupWritable, "Dubious permissions on file (skipping): " + groupWritable},
        {noLabel, "the job has no Label"},
        {noProgram, "neither Program nor ProgramArguments"},
        {garbage, "not a job property list"},
        {loaded, "com.example.twice: Already loaded"},
    };
    for (const Case& c : cases) {
        const Result result = launchctl({"load", c.file});
        EXPECT_EQ(result.status, 1) << c.file;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
    // None of the refusals may disturb the loaded job. It has no trigger, so it shows status 0
    // without a pid and has not run at all.
    EXPECT_EQ(launchctl({"list"}).output, "PID\tStatus\tLabel\n-\t0\tcom.example.twice\n");
    EXPECT_EQ(starts(), 0u);
}

TEST_F(LaunchAgentsFixture, DamagedJobFilesAreRefusedAndTheRunnerKeepsItsOtherJobs)
{
    const std::string kept = writeJob("com.example.kept", {{"Program", recordingProgram()}, {"RunAtLoad", true}});
    std::string good;
    // The bytes of a sound file are the raw material for the damaged ones below.
    ASSERT_TRUE(platform::readWholeFile(kept, good));
    std::vector<std::pair<damaged::Kind, std::string>> files;
    for (damaged::Kind kind : damaged::allKinds()) {
        // The size is taken before the new element is added, so the files are numbered from 0.
        files.emplace_back(kind, path("Library/LaunchAgents/damaged." + std::to_string(files.size()) + ".plist"));
        damaged::write(kind, files.back().second, good);
    }
    // A sound job that anyone may write, reached through a link as the device is: refused for its
    // permissions alone. The node is the test's own, so the machine's devices decide nothing.
    const std::string writable = path("everyone-writes.plist");
    // Carries the same label as the kept job, which is loaded by the time this one is tried. The
    // expected message is still the one about permissions, so that check has to come before the
    // one for a loaded label.
    std::ofstream(writable, std::ios::binary) << good;
    fs::permissions(writable, fs::perms(0666));
    const std::string linked = path("Library/LaunchAgents/linked.plist");
    fs::create_symlink(writable, linked);
    load(kept);
    // Waits for the end of the run, not its start, so that the listing at the end shows a dash and
    // not a pid.
    ASSERT_TRUE(waitUntil([&] { return recordLines("end ").size() == 1; }));
    const Result dubious = launchctl({"load", linked});
    EXPECT_EQ(dubious.status, 1);
    EXPECT_NE(dubious.error.find("Dubious permissions on file (skipping): "), std::string::npos) << dubious.error;
    for (const auto& [kind, file] : files) {
        const Result result = launchctl({"load", file});
        EXPECT_EQ(result.status, 1) << damaged::name(kind);
        // Whether the device is refused for its permissions or for what it reads depends on the
        // machine; refused it is either way.
        if (kind != damaged::Kind::Device) {
            EXPECT_NE(result.error.find("not a job property list"), std::string::npos)
                << damaged::name(kind) << ": " << result.error;
        }
    }
    // The kept job is still listed with its status after all refusals, and the count below shows
    // that it was not started again.
    EXPECT_EQ(launchctl({"list"}).output, "PID\tStatus\tLabel\n-\t0\tcom.example.kept\n");
    EXPECT_EQ(starts(), 1u);
}

TEST_F(LaunchAgentsFixture, ListShowsOddLabelsAndPathsEscapedOneJobALine)
{
    const std::string program = recordingProgram();
    // The byte FF cannot occur in valid UTF-8 and a raw newline would split a line, so both must
    // be escaped on output.
    load(writeJob("com.example.plain", {{"Program", program}, {"WatchPaths", strings({path("watched\xFF\n")})}}));
    // writeJob would make the label part of the file name, so this file gets a plain name of its
    // own.
    const std::string odd = path("Library/LaunchAgents/odd.plist");
    ASSERT_TRUE(
        platform::PropertyList::writeFile(odd, PlistDictionary{{"Label", "odd\nlabel\xFF"}, {"Program", program}}));
    load(odd);
    // In the output the newline appears as a backslash and an n, and the byte as the four
    // characters \xFF. That keeps the second job on a single line of the listing.
    EXPECT_EQ(launchctl({"list"}).output, "PID\tStatus\tLabel\n-\t0\tcom.example.plain\n-\t0\todd\\nlabel\\xFF\n");
    const Result job = launchctl({"list", "com.example.plain"});
    EXPECT_EQ(job.status, 0) << job.error;
    EXPECT_NE(job.output.find("\t\t\"" + path("watched") + "\\xFF\\n\";\n"), std::string::npos) << job.output;
}

TEST_F(LaunchAgentsFixture, RunnerStopsOnceIdle)
{
    // Started here directly, ahead of the load, to set a short idle time and to have a process
    // whose end can be observed.
    platform::ChildProcess runner((testpaths::toolsDir() / "launchd-agent").string(), {"--idle-seconds", "0.5"});
    ASSERT_TRUE(runner.start());
    const std::string file = writeJob("com.example.idle", {{"Program", recordingProgram()}});
    load(file);
    // Longer than the idle time of 0.5 seconds, so a runner that ignored its loaded job would have
    // stopped by now.
    std::this_thread::sleep_for(800ms);
    EXPECT_TRUE(runner.isRunning()) << "a loaded job keeps the runner";
    EXPECT_EQ(launchctl({"unload", file}).status, 0);
    EXPECT_TRUE(waitUntil([&] { return !runner.isRunning(); }, 3s));
    // Stopping for lack of work is a normal end, with status 0.
    EXPECT_EQ(runner.waitUntilExit(), 0);
}

TEST_F(LaunchAgentsFixture, RunnerStopsAndEndsItsRunsWhenTheHomeFolderIsDeleted)
{
    // A home of its own inside the fixture's, so that it can go while the test goes on.
    const fs::path home = m_home.path() / "user";
    fs::create_directories(home / "Library/LaunchAgents");
    const std::string fixtureHome = m_home.path().string();
    // Child processes inherit HOME, so from here on launchctl and the runner work in the inner
    // home. That is also why the job file is written there by hand and not with writeJob.
    setenv("HOME", home.c_str(), 1);
    const std::string file = (home / "Library/LaunchAgents/com.example.long.plist").string();
    EXPECT_TRUE(platform::PropertyList::writeFile(file, PlistDictionary{{"Label", "com.example.long"},
                                                                        {"Program", "/bin/sleep"},
                                                                        {"ProgramArguments", strings({"sleep", "30"})},
                                                                        {"RunAtLoad", true}}));
    load(file);
    pid_t job = 0;
    ASSERT_TRUE(waitUntil([&] { return (job = runningPid(launchctl({"list"}).output, "com.example.long")) > 0; }));
    // Put back before the folder goes, so that nothing later in this process is pointed at a
    // deleted home.
    setenv("HOME", fixtureHome.c_str(), 1);

    fs::remove_all(home);
    // The sleep would last 30 seconds by itself, well beyond the limit of 5, so its end within
    // that time has to come from the runner.
    EXPECT_TRUE(waitUntil([&] { return !isAlive(job); }, 5s)) << "the run ends with its runner";
}

TEST_F(LaunchAgentsFixture, StartOnMountStartsWhenAFileSystemIsMounted)
{
    const fs::path mountPoint = m_home.file("mnt/");
    fs::create_directories(mountPoint);
    load(writeJob("com.example.mount", {{"Program", recordingProgram()}, {"StartOnMount", true}}));
    // Lets the runner settle with the job before the mount, which would otherwise come too early
    // to be noticed as a change.
    std::this_thread::sleep_for(300ms);
    // Mounting needs a privilege that an ordinary user lacks, so the test is skipped, not failed,
    // when the call is refused.
    if (::mount("reelkeep-test", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "this process may not mount file systems";
    EXPECT_TRUE(waitUntil([&] { return starts() == 1; }, 3s));
    ::umount2(mountPoint.c_str(), MNT_DETACH);
    // The unmount changes the list of mounted file systems too, so the pause gives a mistaken
    // start time to appear.
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(starts(), 1u) << "an unmount is no mount";
}
