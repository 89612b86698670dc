#include "support/FWTask.h"

#include "platform/files/AtomicFile.h"
#include "support/FWLog.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

using reelkeep::FWLog;
using reelkeep::FWTask;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kShell = "/bin/sh";
const std::string kSleep = "/bin/sleep";

// The whole text is one argument after -c, so the shell parses it and FWTask does not.
FWTask::Arguments script(const std::string& text) { return {"-c", text}; }

std::string text(const std::optional<FWTask::Data>& data)
{
    // The marker keeps "no data at all" apart from a child that ran and printed nothing, which
    // gives an empty string.
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
}

size_t occurrences(const std::string& haystack, const std::string& needle)
{
    size_t count = 0;
    // The search resumes one character after a match, so overlapping matches would count too; the
    // messages searched for here cannot overlap themselves.
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++count;
    return count;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A main thread of the test's own: work queues up until the test thread runs it.
class QueuedDispatcher final : public platform::MainThreadDispatcher {
public:
    // Each piece of work gets a ticket, its position in the order of queueing. Work runs in that
    // order on one thread, so a caller that waits is done once m_done has reached its ticket: the
    // third piece waits until three have run. Waiting on the thread that should run the queue
    // would block forever.
    void perform(std::function<void()> work, bool wait) override
    {
        std::unique_lock guard(m_lock);
        const unsigned long long ticket = ++m_queued;
        m_work.push_back(std::move(work));
        m_changed.notify_all();
        if (wait)
            m_changed.wait(guard, [&] { return m_done >= ticket; });
    }

    // Runs queued work on the calling thread until done() holds; false when the limit passed first.
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit)
    {
        // The limit is checked between pieces of work, so one that runs long can overstep it.
        const auto deadline = Clock::now() + limit;
        std::unique_lock guard(m_lock);
        // done() is called with m_lock held and therefore must not queue work itself.
        while (!done()) {
            if (Clock::now() >= deadline)
                return false;
            if (m_work.empty()) {
                // done() may turn true without any work: look again now and then.
                m_changed.wait_for(guard, 10ms);
                continue;
            }
            std::function<void()> work = std::move(m_work.front());
            m_work.pop_front();
            // Released while the work runs, so that the work and other threads can queue more in
            // the meantime.
            guard.unlock();
            work();
            guard.lock();
            // Counted after the work has run, not when it is taken from the queue; otherwise a
            // waiting perform() would return too early.
            ++m_done;
            m_changed.notify_all();
        }
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_work;
    // Tickets handed out so far. It equals m_done when the queue is empty and no work is running.
    unsigned long long m_queued = 0;
    unsigned long long m_done = 0;
};

class FWTaskTest : public ::testing::Test {
protected:
    // A fresh log in the throwaway home, so that each test reads only its own lines.
    void SetUp() override { FWLog::createNewLog(); }

    std::string logText() const
    {
        FWLog::finishWriting();
        const std::string path = FWLog::sharedController().currentLogPath();
        // Guards the tests themselves: a path outside the throwaway home would mean reading and
        // writing somebody's real log.
        EXPECT_EQ(path.rfind((m_home.path() / "Library/Logs/Fernwick/").string(), 0), 0u) << path;
        std::string contents;
        platform::readWholeFile(path, contents);
        return contents;
    }

    // An executable script in the home folder.
    std::string writeScript(const std::string& name, const std::string& body) const
    {
        const fs::path path = m_home.file(name);
        EXPECT_TRUE(platform::writeFileAtomically(path.string(), "#!/bin/sh\n" + body + "\n"));
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    TempHome m_home;
};

// ---------------------------------------------------------------------------------------------
// Nothing that is not an executable file starts.

struct NotExecutableCase {
    const char* name;
    // A function and not a finished path, because the home it builds in exists only once the
    // fixture has been made, after the cases were listed.
    std::function<std::string(const TempHome&)> make;
};

class FWTaskNotExecutableTest : public FWTaskTest, public ::testing::WithParamInterface<NotExecutableCase> {};

TEST_P(FWTaskNotExecutableTest, StartsNothingAndLogs)
{
    const std::string path = GetParam().make(m_home);
    const std::string marker = (m_home.path() / "ran").string();
    // The marker is the script's $1, so a wrongly started script gives itself away by creating
    // this file.
    const FWTask::Arguments arguments = std::vector<std::string>{marker};
    int handlerCalls = 0;

    testing::internal::CaptureStderr();
    EXPECT_FALSE(FWTask::runTask(path, arguments));
    FWTask::Task handedOver;
    EXPECT_FALSE(FWTask::runTask(path, arguments, &handedOver));
    FWTask::runTask(path, arguments, 5.0);
    FWTask::runTaskAndReturn(path, arguments);
    // An exit status lies between 0 and 255, so -1 cannot be mistaken for one.
    EXPECT_EQ(FWTask::terminationCodeFromTask(path, arguments), -1);
    EXPECT_EQ(FWTask::terminationCodeFromTask(path, arguments, 5.0), -1);
    EXPECT_EQ(FWTask::dataFromTask(path, arguments), std::nullopt);
    EXPECT_EQ(FWTask::dataFromTask(path, arguments, 5.0), std::nullopt);
    // The string variants return an empty string here, the same as for a child without output; the
    // data variants tell the two apart.
    EXPECT_EQ(FWTask::stringFromTask(path, arguments), "");
    EXPECT_EQ(FWTask::stringFromTask(path, arguments, FWTask::StringEncoding::UTF8, 5.0), "");
    FWTask task;
    EXPECT_FALSE(task.asyncDataFromTask(path, arguments,
                                        [&](const FWTask::Data&, FWTask&, const std::any&) { ++handlerCalls; }));
    const std::string console = testing::internal::GetCapturedStderr();

    const std::string message = "Error: " + path + " is not executable";
    // One message per call: four that just run, two for the status, two for data, two for strings
    // and the asynchronous one make eleven.
    EXPECT_EQ(occurrences(logText(), message), 11u);
    EXPECT_EQ(occurrences(console, message), 11u);
    EXPECT_EQ(handedOver, nullptr);
    // Not even the empty chunk that ends a normal run is delivered when nothing was started.
    EXPECT_EQ(handlerCalls, 0);
    EXPECT_FALSE(fs::exists(marker));
}

// Each case also holds an executable that would create the marker if it were run.
INSTANTIATE_TEST_SUITE_P(
    Paths, FWTaskNotExecutableTest,
    ::testing::Values(
        NotExecutableCase{"Folder",
                          [](const TempHome& home) {
                              fs::create_directories(home.path() / "Tools");
                              return (home.path() / "Tools").string();
                          }},
        NotExecutableCase{"Bundle",
                          [](const TempHome& home) {
                              const fs::path exe = home.file("Applications/X.app/Contents/MacOS/X");
                              EXPECT_TRUE(platform::writeFileAtomically(exe.string(), "#!/bin/sh\ntouch \"$1\"\n"));
                              fs::permissions(exe, fs::perms::owner_all);
                              fs::permissions(home.path() / "Applications/X.app", fs::perms::owner_all);
                              return (home.path() / "Applications/X.app").string();
                          }},
        NotExecutableCase{"MissingPath", [](const TempHome& home) { return (home.path() / "no such tool").string(); }},
        NotExecutableCase{"FileWithoutExecuteBit",
                          [](const TempHome& home) {
                              const fs::path file = home.file("plain.sh");
                              EXPECT_TRUE(platform::writeFileAtomically(file.string(), "#!/bin/sh\ntouch \"$1\"\n"));
                              fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
                              return file.string();
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FWTaskTest, AFileThatCannotBeExecutedIsReportedAndNotStarted)
{
    const fs::path file = m_home.file("bin/not-a-program");
    EXPECT_TRUE(platform::writeFileAtomically(file.string(), "neither a binary nor a script\n"));
    fs::permissions(file, fs::perms::owner_all);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(FWTask::runTask(file.string(), std::nullopt));
    EXPECT_EQ(FWTask::terminationCodeFromTask(file.string(), std::nullopt, 5.0), -1);
    testing::internal::GetCapturedStderr();
    const std::string log = logText();
    EXPECT_NE(log.find(" - Exception in +[FWTask runTask:arguments:task:]. NSInvalidArgumentException - "
                       "Couldn't posix_spawn: error 8.\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(" - Exception in -[FWTask terminationCodeFromTask:arguments:timeout:]."), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Waiting runs.

struct ExitCase {
    const char* script;
    // The exit status, or the signal's number if a signal ended the child. The two ranges overlap,
    // so a 15 may mean either.
    int status;
};

class FWTaskExitCodeTest : public FWTaskTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(FWTaskExitCodeTest, ReturnsTheStatus)
{
    // The plain and the timed way must give the same status when the child ends in time.
    EXPECT_EQ(FWTask::terminationCodeFromTask(kShell, script(GetParam().script)), GetParam().status);
    EXPECT_EQ(FWTask::terminationCodeFromTask(kShell, script(GetParam().script), 10.0), GetParam().status);
    // Started is all that runTask reports. Callers write the argument list in place.
    EXPECT_TRUE(FWTask::runTask(kShell, {"-c", GetParam().script}));
}

// $$ is the shell's own process number, so the last two scripts end themselves by a signal.
INSTANTIATE_TEST_SUITE_P(Statuses, FWTaskExitCodeTest,
                         ::testing::Values(ExitCase{"exit 0", 0}, ExitCase{"exit 3", 3}, ExitCase{"exit 255", 255},
                                           // A child ended by a signal reports the signal's number.
                                           ExitCase{"kill -TERM $$", 15}, ExitCase{"kill -KILL $$", 9}));

TEST_F(FWTaskTest, RunTaskHandsOverTheChild)
{
    FWTask::Task child;
    EXPECT_TRUE(FWTask::runTask(kShell, script("exit 7"), &child));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->launchPath(), kShell);
    // The child has already ended when runTask returns: it waits, even though it does not report
    // the status.
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->terminationStatus(), 7);

    FWTask::Task captured;
    // The same overload pattern for captured output: the string comes back and the child is handed
    // over as well.
    EXPECT_EQ(FWTask::stringFromTask(kShell, script("echo hi"), &captured), "hi\n");
    ASSERT_NE(captured, nullptr);
    EXPECT_EQ(captured->arguments(), (std::vector<std::string>{"-c", "echo hi"}));
}

TEST_F(FWTaskTest, OutputGoesToTheNullDevice)
{
    // The capture redirects the descriptors of the test process, so output that a child inherited
    // would show up in it.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(FWTask::runTask(kShell, script("echo to-out; echo to-err >&2")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(FWTaskTest, RunTaskAndReturnDoesNotWait)
{
    const std::string marker = (m_home.path() / "done").string();
    const auto start = Clock::now();
    // After sh -c and the script, the next argument becomes $0, so the marker's path needs no
    // quoting inside the script.
    FWTask::runTaskAndReturn(kShell, std::vector<std::string>{"-c", "sleep 0.5; touch \"$0\"", marker});
    // Below the child's sleep of 0.5 seconds, so a call that waited for the child cannot pass.
    EXPECT_LT(secondsSince(start), 0.4);
    EXPECT_FALSE(fs::exists(marker));
    // Looks again every 20 ms for up to ten seconds, so a slow machine does not fail the test.
    while (!fs::exists(marker) && secondsSince(start) < 10)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(fs::exists(marker));
}

// ---------------------------------------------------------------------------------------------
// Arguments reach the child as they are: none, or one argument vector, never through a shell.

struct ArgumentsCase {
    const char* name;
    FWTask::Arguments arguments;
    const char* expected;
};

class FWTaskArgumentsTest : public FWTaskTest, public ::testing::WithParamInterface<ArgumentsCase> {};

TEST_P(FWTaskArgumentsTest, ReachTheChildUnchanged)
{
    // printf repeats its format for each argument left, so the output is the count and then the
    // arguments, each closed by a bar: "a b" and "c" give 2|a b|c|. An empty argument shows as two
    // bars in a row.
    const std::string tool = writeScript("bin/args", "printf '%s|' \"$#\" \"$@\"");
    EXPECT_EQ(FWTask::stringFromTask(tool, GetParam().arguments), GetParam().expected);
    EXPECT_EQ(FWTask::stringFromTask(tool, GetParam().arguments, 10.0), GetParam().expected);
}

// No list and an empty list both reach the child as zero arguments. Shell characters arrive
// literally, since $HOME is not expanded and the star does not turn into file names.
INSTANTIATE_TEST_SUITE_P(Vectors, FWTaskArgumentsTest,
                         ::testing::Values(ArgumentsCase{"None", std::nullopt, "0|"},
                                           ArgumentsCase{"NoneByDefault", {}, "0|"},
                                           ArgumentsCase{"Empty", std::vector<std::string>{}, "0|"},
                                           ArgumentsCase{"Spaces", std::vector<std::string>{"a b", "c"}, "2|a b|c|"},
                                           ArgumentsCase{"ShellText", std::vector<std::string>{"$HOME;echo x", "*", ""},
                                                         "3|$HOME;echo x|*||"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FWTaskTest, NoneArgumentsForAWaitingRun)
{
    const std::string marker = (m_home.path() / "count").string();
    // runTask discards the child's output, so the tool has to leave its count in a file.
    const std::string tool = writeScript("bin/count", "printf '%s' \"$#\" > '" + marker + "'");
    EXPECT_TRUE(FWTask::runTask(tool, std::nullopt));
    std::string written;
    platform::readWholeFile(marker, written);
    EXPECT_EQ(written, "0");
}

// ---------------------------------------------------------------------------------------------
// Capture: the error output when there is any, else the standard output.

struct CaptureCase {
    const char* name;
    const char* script;
    const char* expected;
};

class FWTaskCaptureTest : public FWTaskTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(FWTaskCaptureTest, PrefersStandardError)
{
    const auto arguments = script(GetParam().script);
    // Four ways to the same output: data or string, without and with a time limit. Within the
    // limit the choice of stream must not differ.
    EXPECT_EQ(text(FWTask::dataFromTask(kShell, arguments)), GetParam().expected);
    EXPECT_EQ(text(FWTask::dataFromTask(kShell, arguments, 10.0)), GetParam().expected);
    EXPECT_EQ(FWTask::stringFromTask(kShell, arguments), GetParam().expected);
    EXPECT_EQ(FWTask::stringFromTask(kShell, arguments, FWTask::StringEncoding::UTF8, 10.0), GetParam().expected);
}

// The order in which the child writes does not matter: any error output wins over the standard
// output. A child that prints nothing gives empty data, not a missing value.
INSTANTIATE_TEST_SUITE_P(Streams, FWTaskCaptureTest,
                         ::testing::Values(CaptureCase{"Both", "echo out; echo err >&2", "err\n"},
                                           CaptureCase{"ErrorFirst", "echo err >&2; echo out", "err\n"},
                                           CaptureCase{"OutputOnly", "echo out", "out\n"},
                                           CaptureCase{"ErrorOnly", "printf err >&2", "err"},
                                           CaptureCase{"Nothing", "true", ""},
                                           // Standard input is a pipe of its own (one that never delivers data).
                                           CaptureCase{"InputIsAPipe", "[ -p /dev/stdin ] && echo pipe", "pipe\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FWTaskTest, LargeOutputOnBothPipesDoesNotBlock)
{
    // 1048576 bytes, far more than a pipe holds. A reader that emptied one pipe before it turned
    // to the other would leave the child stuck on the full one, and both would wait forever.
    const std::string megabyte = std::to_string(1 << 20);
    const struct {
        std::string script;
        char expected;
    } cases[] = {
        {"head -c " + megabyte + " /dev/zero | tr '\\0' e >&2; head -c " + megabyte + " /dev/zero | tr '\\0' o", 'e'},
        {"head -c " + megabyte + " /dev/zero | tr '\\0' o; head -c " + megabyte + " /dev/zero | tr '\\0' e >&2", 'e'},
        {"head -c " + megabyte + " /dev/zero | tr '\\0' o", 'o'},
    };
    for (const auto& c : cases) {
        const std::optional<FWTask::Data> data = FWTask::dataFromTask(kShell, script(c.script));
        ASSERT_TRUE(data) << c.script;
        // Compares a full megabyte byte by byte, so lost, doubled or mixed output shows. Where
        // both streams carry data, just the error output is expected.
        EXPECT_EQ(*data, FWTask::Data(size_t{1} << 20, static_cast<std::uint8_t>(c.expected))) << c.script;
    }
}

TEST_F(FWTaskTest, StringEncodings)
{
    using Encoding = FWTask::StringEncoding;
    // ASCII drops the bytes above 7F one by one and keeps the rest. UTF-8 takes everything or
    // nothing: one malformed sequence empties the whole string. C0 AF is an overlong form, ED A0
    // 80 encodes a surrogate, and E2 82 lacks its third byte.
    const struct {
        std::string bytes;
        std::string ascii;
        std::string utf8;
    } cases[] = {
        {"plain text\n", "plain text\n", "plain text\n"},
        {"caf\xC3\xA9", "caf", "caf\xC3\xA9"},
        {"\xF0\x9F\x8E\xAC reel", " reel", "\xF0\x9F\x8E\xAC reel"},
        {"bad \xFF byte", "bad  byte", ""},
        {"overlong \xC0\xAF", "overlong ", ""},
        {"surrogate \xED\xA0\x80", "surrogate ", ""},
        {"cut \xE2\x82", "cut ", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const FWTask::Data data(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(FWTask::stringFromData(data, Encoding::ASCII), c.ascii) << c.bytes;
        EXPECT_EQ(FWTask::stringFromData(data, Encoding::UTF8), c.utf8) << c.bytes;
    }
    // The numbers match Cocoa's string encoding constants, so they must not change when the
    // enumeration does.
    EXPECT_EQ(static_cast<unsigned>(Encoding::ASCII), 1u);
    EXPECT_EQ(static_cast<unsigned>(Encoding::UTF8), 4u);

    // Through a child: ASCII is the default.
    const auto arguments = script("printf 'caf\\303\\251'");
    // The octal escapes in the script are the bytes C3 A9, an é in UTF-8; the default drops both.
    EXPECT_EQ(FWTask::stringFromTask(kShell, arguments), "caf");
    EXPECT_EQ(FWTask::stringFromTask(kShell, arguments, Encoding::UTF8), "caf\xC3\xA9");
}

// ---------------------------------------------------------------------------------------------
// Time-outs.

TEST_F(FWTaskTest, TimeOutTerminatesTheChildAfterWholeSeconds)
{
    testing::internal::CaptureStderr();
    const auto start = Clock::now();
    // 2.9 seconds act as 2.
    const int status = FWTask::terminationCodeFromTask(kSleep, std::vector<std::string>{"30"}, 2.9);
    const double elapsed = secondsSince(start);
    const std::string console = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 15); // SIGTERM
    // The child would sleep for 30 seconds. The lower bound allows a little inaccuracy below two
    // seconds, while the upper one stays under 2.9 and so shows that the fraction was cut off.
    EXPECT_GE(elapsed, 1.95);
    EXPECT_LT(elapsed, 2.75);
    EXPECT_EQ(occurrences(console, "Task timed out. Terminating..."), 1u);
    // The log line names the program, unlike the console message, and both appear exactly once.
    EXPECT_EQ(occurrences(logText(), " - Task " + kSleep + " timed out. Terminating...\n"), 1u);
}

TEST_F(FWTaskTest, TimeOutUnderASecondFiresAtOnce)
{
    testing::internal::CaptureStderr();
    const auto start = Clock::now();
    // 0.9 is cut to 0 seconds, so the child is terminated right away and not after 0.9 seconds.
    EXPECT_EQ(FWTask::terminationCodeFromTask(kSleep, std::vector<std::string>{"30"}, 0.9), 15);
    EXPECT_LT(secondsSince(start), 0.9);
    EXPECT_EQ(occurrences(testing::internal::GetCapturedStderr(), "Task timed out. Terminating..."), 1u);
}

TEST_F(FWTaskTest, ChildEndingInTimeLeavesNoTimeOutMessage)
{
    testing::internal::CaptureStderr();
    const auto start = Clock::now();
    // The methods of an object take whole seconds; the static ones take a fraction and cut it. One
    // object can serve several runs in turn.
    FWTask task;
    EXPECT_EQ(task.terminationCodeFromTaskWithTimeout(kShell, script("exit 4"), 30), 4);
    task.runTaskWithTimeout(kShell, script("exit 0"), 30);
    EXPECT_EQ(text(task.dataFromTaskWithTimeout(kShell, script("echo quick"), 30)), "quick\n");
    FWTask::runTask(kShell, script("exit 0"), 30.0);
    // The timer threads were cancelled rather than slept out.
    EXPECT_LT(secondsSince(start), 5.0);
    // The object lets go of its child when a run ends, so a late timer cannot hit an unrelated
    // process.
    EXPECT_EQ(task.theTask(), nullptr);
    // A timer that wakes after the run finds no child.
    task.timeout();
    const std::string console = testing::internal::GetCapturedStderr();

    EXPECT_EQ(console.find("timed out"), std::string::npos);
    EXPECT_EQ(logText().find("timed out"), std::string::npos);
}

TEST_F(FWTaskTest, TimeOutOfAnExitedChildDoesNothing)
{
    FWTask task;
    FWTask::Task child;
    FWTask::runTask(kShell, script("exit 0"), &child);
    // Puts an ended child where a running one would be. The time-out has to ask whether it still
    // runs before it logs or sends a signal.
    task.setTheTask(child);
    testing::internal::CaptureStderr();
    task.timeout();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("timed out"), std::string::npos);
    EXPECT_EQ(logText().find("timed out"), std::string::npos);
}

TEST_F(FWTaskTest, TimeOutIsDeliveredThroughTheDispatcher)
{
    QueuedDispatcher mainThread;
    std::atomic<bool> finished{false};
    int status = 0;
    // The timed call blocks its thread until the child ends, so it needs a thread of its own while
    // the test thread plays the main thread.
    std::thread worker([&] {
        FWTask task(mainThread);
        status = task.terminationCodeFromTaskWithTimeout(kSleep, std::vector<std::string>{"30"}, 1.0);
        finished = true;
    });
    testing::internal::CaptureStderr();
    // The time-out waits in the queue until this loop runs it. Without the loop the child would
    // sleep on for its full 30 seconds.
    EXPECT_TRUE(mainThread.runUntil([&] { return finished.load(); }, 20s));
    worker.join();
    const std::string console = testing::internal::GetCapturedStderr();
    // status is a plain int and may be read here because join() has ended the thread that wrote
    // it.
    EXPECT_EQ(status, 15);
    EXPECT_EQ(occurrences(console, "Task timed out. Terminating..."), 1u);
}

// ---------------------------------------------------------------------------------------------
// Asynchronous output.

struct Delivery {
    // One call of the output handler, copied, so it can be checked after the run.
    std::string chunk;
    FWTask* task;
    std::any object;
    std::thread::id thread;
};

TEST_F(FWTaskTest, AsyncOutputArrivesInChunksThenEnds)
{
    // The handler runs on another thread than the test here, so the list needs a lock.
    std::mutex lock;
    std::vector<Delivery> deliveries;
    std::promise<void> ended;
    FWTask task;
    ASSERT_TRUE(task.asyncDataFromTask(
        kShell, script("printf abc; sleep 0.2; printf def; echo hidden >&2"),
        [&](const FWTask::Data& chunk, FWTask& from, const std::any& object) {
            std::lock_guard guard(lock);
            deliveries.push_back({std::string(chunk.begin(), chunk.end()), &from, object, std::this_thread::get_id()});
            // An empty chunk marks the end. A promise can be fulfilled once, so a second end mark
            // would throw.
            if (chunk.empty())
                ended.set_value();
        },
        std::any(42)));
    ASSERT_EQ(ended.get_future().wait_for(20s), std::future_status::ready);

    std::lock_guard guard(lock);
    // The number of chunks depends on timing, so just the minimum is certain: some data and the
    // empty end mark.
    ASSERT_GE(deliveries.size(), 2u);
    std::string all;
    for (size_t i = 0; i < deliveries.size(); ++i) {
        // Just the last chunk may be empty; an empty one earlier would look like the end to a
        // caller.
        EXPECT_EQ(deliveries[i].chunk.empty(), i + 1 == deliveries.size()) << i;
        EXPECT_EQ(deliveries[i].task, &task);
        // Checked first, because any_cast throws when the object is empty or of another type.
        ASSERT_TRUE(deliveries[i].object.has_value());
        EXPECT_EQ(std::any_cast<int>(deliveries[i].object), 42);
        all += deliveries[i].chunk;
    }
    // The chunks joined in order give the standard output. Unlike in the capturing calls, the
    // child's error output is not delivered here.
    EXPECT_EQ(all, "abcdef");
}

TEST_F(FWTaskTest, AsyncOutputIsDeliveredOnTheMainThread)
{
    QueuedDispatcher mainThread;
    // No lock is needed: the handler runs inside runUntil, on the test's own thread.
    std::vector<Delivery> deliveries;
    bool ended = false;
    FWTask task(mainThread);
    ASSERT_TRUE(task.asyncDataFromTask(
        kShell, script("echo hello"), [&](const FWTask::Data& chunk, FWTask& from, const std::any& object) {
            deliveries.push_back({std::string(chunk.begin(), chunk.end()), &from, object, std::this_thread::get_id()});
            ended = chunk.empty();
        }));
    // The loop stops as soon as the empty chunk has set ended, so no chunk is still to come
    // afterwards.
    ASSERT_TRUE(mainThread.runUntil([&] { return ended; }, 20s));
    std::string all;
    for (const Delivery& delivery : deliveries) {
        EXPECT_EQ(delivery.thread, std::this_thread::get_id());
        // A run started without an object hands an empty one to the handler.
        EXPECT_FALSE(delivery.object.has_value());
        all += delivery.chunk;
    }
    EXPECT_EQ(all, "hello\n");
    EXPECT_EQ(task.theTask(), nullptr);
}

TEST_F(FWTaskTest, TerminateAsyncTaskStopsTheChild)
{
    int calls = 0;
    FWTask task;
    ASSERT_TRUE(task.asyncDataFromTask(kSleep, std::vector<std::string>{"30"},
                                       [&](const FWTask::Data&, FWTask&, const std::any&) { ++calls; }));
    // A handle of the test's own, because the object drops its child on termination and the status
    // is still needed below.
    const FWTask::Task child = task.theTask();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isRunning());

    const auto start = Clock::now();
    task.terminateAsyncTask();
    // 15 is SIGTERM; without it the child would sleep on for 30 seconds.
    EXPECT_EQ(child->waitUntilExit(), 15);
    EXPECT_LT(secondsSince(start), 5.0);
    EXPECT_EQ(task.theTask(), nullptr);
    // A terminated run tells the handler nothing, not even the end mark, so callers must not wait
    // for one after terminating.
    EXPECT_EQ(calls, 0);
    task.terminateAsyncTask(); // a second time does nothing
}

TEST_F(FWTaskTest, DestroyingTheTaskEndsItsAsyncRun)
{
    // Declared outside the block, so that the child can still be asked for its status after the
    // FWTask is gone.
    FWTask::Task child;
    const auto start = Clock::now();
    {
        FWTask task;
        ASSERT_TRUE(task.asyncDataFromTask(kSleep, std::vector<std::string>{"30"},
                                           [](const FWTask::Data&, FWTask&, const std::any&) {}));
        child = task.theTask();
    }
    ASSERT_NE(child, nullptr);
    // The destructor sends the same SIGTERM as terminateAsyncTask, so no child is left running
    // behind a destroyed object.
    EXPECT_EQ(child->waitUntilExit(), 15);
    EXPECT_LT(secondsSince(start), 5.0);
}

} // namespace
