/*
 * Checks the log from its header and line format to escaping, order between threads, rotation and
 * behavior without a usable folder. The fixture starts a new log in a temporary home; a test
 * appends lines and reads the files back. File number 1 is the current log, and higher numbers are
 * older. Lines may still be queued after appendLog returns, so a test calls finishWriting before
 * reading, unless immediate writing is the very thing it checks.
 */
#include "support/FWLog.h"

#include "support/FWException.h"
#include "TempHome.h"

#include <sys/utsname.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

using reelkeep::FWLog;
namespace fs = std::filesystem;

namespace {

const char* kLogName = "LogTest";

class FWLogTest : public ::testing::Test {
protected:
    void SetUp() override { FWLog::createNewLog(std::string(kLogName)); }
    // Runs before m_home is destroyed, so no queued line is written after its folder has gone.
    void TearDown() override { FWLog::finishWriting(); }

    fs::path logFile(int number) const
    {
        return m_home.path() / "Library/Logs/Fernwick" /
               (std::string(kLogName) + "." + std::to_string(number) + ".log");
    }
    // A file that does not exist gives an empty text, so a test can go through all five log
    // numbers without asking which ones are there.
    static std::string contents(const fs::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The message part of the last line of the current log.
    std::string lastMessage() const
    {
        FWLog::finishWriting();
        std::ifstream in(logFile(1));
        std::string line, last;
        while (std::getline(in, line))
            last = line;
        // The first " - " ends the stamp, whose own dashes have no spaces around them. Later ones
        // stay in the message, as in "NSRangeException - index out of range." A line without any
        // gives "<no line>", which keeps it apart from an empty message.
        auto dash = last.find(" - ");
        return dash == std::string::npos ? "<no line>" : last.substr(dash + 3);
    }

    TempHome m_home;
};

} // namespace

TEST_F(FWLogTest, HeaderAndLineFormat)
{
    FWLog::appendLog("Processing %i projects...", 3);
    const std::string text = contents(logFile(1));
    // Searching backwards from position 0 matches only at the start, so the header must be the
    // first thing in the file.
    EXPECT_EQ(text.rfind("Log started: ", 0), 0u);
    // The platform lines tell the truth about the system the program runs on.
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    EXPECT_NE(text.find("\nSystem: " + std::string(system.sysname) + " " + system.release + ", "), std::string::npos);
    EXPECT_EQ(text.find("OS X"), std::string::npos);
    EXPECT_NE(text.find(" CPU(s), "), std::string::npos);
    EXPECT_NE(text.find("\nRunning in " + std::to_string(sizeof(void*) * 8) + "-bit mode\n"), std::string::npos);
    // The test program is no bundle: no Version and no Path lines.
    EXPECT_EQ(text.find("Version: "), std::string::npos);
    EXPECT_EQ(lastMessage(), "Processing 3 projects...");
}

// The stamps keep their designed form, "2010-05-12 14:03:22 +0100", in the zone the program runs in;
// zones without summer time, so that the offset is known.
struct StampZone {
    const char* zone;
    const char* offset;
    // The same offset in seconds, positive to the east: +0530 is 5 * 3600 + 30 * 60 = 19800.
    int offsetSeconds;
};

class FWLogStampTest : public FWLogTest, public ::testing::WithParamInterface<StampZone> {
protected:
    void SetUp() override
    {
        // The zone has to be in place before the base class starts the log, because the header is
        // stamped at that moment. tzset makes the C library take the new value.
        setenv("TZ", GetParam().zone, 1);
        tzset();
        FWLogTest::SetUp();
    }

    // Whether the stamp is now's wall-clock time in the zone, with the zone's offset.
    static ::testing::AssertionResult isLocalNow(const std::string& stamp)
    {
        std::tm parsed{};
        std::istringstream in(stamp);
        std::string offset;
        in >> std::get_time(&parsed, "%Y-%m-%d %H:%M:%S") >> offset;
        if (in.fail() || offset != GetParam().offset)
            return ::testing::AssertionFailure() << "\"" << stamp << "\" is not in the form of " << GetParam().offset;
        // timegm reads the fields as UTC, and taking off the offset gives the real time: 05:30 at
        // +0530 becomes 00:00 UTC. mktime would apply the zone by itself and so would not test the
        // written offset.
        const std::time_t written = timegm(&parsed) - GetParam().offsetSeconds;
        // A minute of slack covers the time between writing the line and checking it.
        if (std::abs(std::difftime(std::time(nullptr), written)) > 60)
            return ::testing::AssertionFailure() << "\"" << stamp << "\" is not now in " << GetParam().zone;
        return ::testing::AssertionSuccess();
    }
};

TEST_P(FWLogStampTest, HeaderAndLinesAreStampedInLocalTime)
{
    FWLog::appendLog("Processing %i projects...", 3);
    FWLog::finishWriting();
    std::ifstream in(logFile(1));
    std::string header, line;
    std::getline(in, header);
    // Passes over the remaining header lines and stops with the logged message in line.
    while (std::getline(in, line) && line.find(" - Processing 3 projects...") == std::string::npos) {
    }
    EXPECT_TRUE(isLocalNow(header.substr(std::string("Log started: ").size())));
    EXPECT_TRUE(isLocalNow(line.substr(0, line.find(" - "))));
}

INSTANTIATE_TEST_SUITE_P(Zones, FWLogStampTest,
                         ::testing::Values(StampZone{"UTC", "+0000", 0}, StampZone{"Asia/Kolkata", "+0530", 19800},
                                           StampZone{"America/Phoenix", "-0700", -25200}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "Asia/Kolkata" becomes "Asia_Kolkata".
                             std::string name = info.param.zone;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

TEST_F(FWLogTest, MessagesAreTrimmedAndWrittenLiterally)
{
    // Trimming comes before escaping: the carriage return at the end of the film name disappears,
    // while the newline inside it becomes a visible \n. Control characters and bytes that are not
    // valid UTF-8 are written as codes; valid UTF-8 and a plain backslash stay as they are.
    const struct {
        std::string argument;
        std::string expected;
    } cases[] = {
        {"  padded \n", "padded"},
        {"Saved 100%@ of %i clips", "Saved 100%@ of %i clips"},
        {"", ""},
        {" \t\n", ""},
        // One entry a line, whatever a project name holds.
        {"Film\nName.fcp\r", "Film\\nName.fcp"},
        {"a\tb \x1B[31m", "a\\tb \\x1B[31m"},
        {"bad \xFF\xC3 bytes", "bad \\xFF\\xC3 bytes"},
        {"Caf\xC3\xA9 \\ \xE2\x9C\x93", "Caf\xC3\xA9 \\ \xE2\x9C\x93"},
    };
    for (const auto& c : cases) {
        // The text goes in as an argument and not as the format, so a "%i" inside it must come out
        // unchanged.
        FWLog::appendLog("%@", c.argument);
        EXPECT_EQ(lastMessage(), c.expected) << c.argument;
    }
}

TEST_F(FWLogTest, LongLinesAppearOnceWritingFinishes)
{
    const std::string longLine(300, 'x');
    FWLog::appendLog("%@", longLine);
    // lastMessage finishes the writing before it reads, which a long line needs before it can be
    // expected in the file.
    EXPECT_EQ(lastMessage(), longLine);
}

// Short lines tell what is done next: with nothing queued before it, each is in the file before
// appendLog returns, the first of a fresh log too.
TEST_F(FWLogTest, AShortLineIsWrittenBeforeAppendLogReturns)
{
    for (const char* line : {"first of the log", "second of the log"}) {
        FWLog::appendLog("%@", std::string(line));
        // Reads the file directly, because lastMessage would finish the writing first and hide a
        // delay.
        EXPECT_NE(contents(logFile(1)).find(std::string(" - ") + line + "\n"), std::string::npos) << line;
    }
}

TEST_F(FWLogTest, LinesLoggedWhileANewLogStartsAreKept)
{
    constexpr int kThreads = 3;
    constexpr int kLines = 1000;
    {
        // The threads are joined when this block ends, so every line has been handed over before
        // finishWriting is called.
        std::vector<std::jthread> writers;
        for (int thread = 0; thread < kThreads; ++thread) {
            writers.emplace_back([thread] {
                for (int line = 0; line < kLines; ++line)
                    FWLog::appendLog("thread %i line %i", thread, line);
            });
        }
        // Three more starts and the one in SetUp make four files, within the five that are kept,
        // so rotation drops none of the counted lines.
        for (int start = 0; start < 3; ++start)
            FWLog::createNewLog();
    }
    FWLog::finishWriting();
    std::size_t lines = 0;
    for (int number = 1; number <= 5; ++number) {
        std::istringstream text(contents(logFile(number)));
        for (std::string line; std::getline(text, line);)
            lines += line.find(" - thread ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, std::size_t{kThreads * kLines});
}

TEST_F(FWLogTest, ABurstOfLinesFromSeveralThreadsArrivesWholeAndInEachThreadsOrder)
{
    // 4 * 2000 lines of at most 47 bytes make about 376000 bytes, which fits one log. With 3000
    // lines a thread it would be about 564000, and the log would roll over and leave some of the
    // lines in file 2.
    constexpr int kThreads = 4;
    constexpr int kLines = 2000;
    {
        std::vector<std::jthread> writers;
        for (int thread = 0; thread < kThreads; ++thread) {
            writers.emplace_back([thread] {
                for (int line = 0; line < kLines; ++line)
                    FWLog::appendLog("thread %i line %i", thread, line);
            });
        }
    }
    FWLog::finishWriting();
    std::istringstream text(contents(logFile(1)));
    // The number expected next from each thread. A lost, repeated or misplaced line breaks the
    // sequence.
    int next[kThreads] = {};
    for (std::string line; std::getline(text, line);) {
        int thread = -1;
        int number = -1;
        const auto dash = line.find(" - thread ");
        if (dash == std::string::npos ||
            std::sscanf(line.c_str() + dash, " - thread %d line %d", &thread, &number) != 2)
            continue;
        // The number read from the line becomes an array index next, so it must be in range first.
        ASSERT_TRUE(thread >= 0 && thread < kThreads) << line;
        EXPECT_EQ(number, next[thread]) << line;
        // Goes on from the number found, so a single gap does not make all later lines of that
        // thread fail too.
        next[thread] = number + 1;
    }
    for (int thread = 0; thread < kThreads; ++thread)
        EXPECT_EQ(next[thread], kLines) << thread;
}

TEST_F(FWLogTest, SixStartsLeaveFiveFiles)
{
    // SetUp made the first start. Each pass writes into the current log and then starts another,
    // so at the end file 1 holds "start 7", file 2 "start 6" and file 5 "start 3"; the file with
    // "start 2" has dropped out.
    for (int start = 2; start <= 6; ++start) {
        FWLog::appendLog("start %i", start);
        FWLog::createNewLog(std::string(kLogName));
    }
    FWLog::appendLog("start 7");
    FWLog::finishWriting();
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(fs::exists(logFile(i))) << i;
    EXPECT_FALSE(fs::exists(logFile(6)));
    EXPECT_NE(contents(logFile(2)).find(" - start 6\n"), std::string::npos);
    EXPECT_NE(contents(logFile(5)).find(" - start 3\n"), std::string::npos);
}

TEST_F(FWLogTest, RollsOverPastFiveHundredThousandBytes)
{
    // With stamp, separator and newline a line takes 1028 bytes. The limit is passed after roughly
    // 486 lines, so 520 lines roll over once and leave some for the new log.
    const std::string chunk(999, 'y');
    for (int i = 0; i < 520; ++i)
        FWLog::appendLog("%@", chunk);
    FWLog::finishWriting();
    const std::string full = contents(logFile(2));
    EXPECT_GT(full.size(), 500000u);
    // The full log may exceed the limit by the line that crosses it, but not by much more.
    EXPECT_LT(full.size(), 503000u);
    const std::string fresh = contents(logFile(1));
    const auto truncated = fresh.find(" - Log truncated at 500KB\n");
    ASSERT_NE(truncated, std::string::npos);
    EXPECT_LT(truncated, fresh.find(chunk));
    EXPECT_EQ(fresh.rfind("Log started: ", 0), 0u);
}

TEST_F(FWLogTest, ExceptionsAreLoggedWithTheOperationName)
{
    const std::string text =
        reelkeep::FWException::logException("NSRangeException", "index out of range", "-[AppController autosave]");
    EXPECT_EQ(text, "Exception in -[AppController autosave]. NSRangeException - index out of range.");
    EXPECT_EQ(lastMessage(), text);

    // guard logs the exception and answers false instead of letting it through.
    EXPECT_FALSE(reelkeep::FWException::guard(
        "-[AppController processProjects]", [] { throw reelkeep::NamedException("NSPortTimeoutException", "late"); }));
    EXPECT_EQ(lastMessage(), "Exception in -[AppController processProjects]. NSPortTimeoutException - late.");
    // A timeout is recognized by the exception's name, since the message is empty here. A standard
    // exception carries no such name and does not count.
    EXPECT_TRUE(reelkeep::FWException::didTimeout(reelkeep::NamedException("NSPortTimeoutException", "")));
    EXPECT_FALSE(reelkeep::FWException::didTimeout(std::runtime_error("x")));
}

// Does without the fixture because the logs folder has to be blocked before the first log starts,
// and SetUp would have created it already.
TEST(FWLogWithoutFolder, AnUnwritableLogsFolderOnlyWritesToTheConsole)
{
    TempHome home;
    // A file where the folder should be: the folder cannot be created.
    std::ofstream(home.file("Library/Logs")) << "not a folder";
    testing::internal::CaptureStderr();
    FWLog::createNewLog(std::string(kLogName));
    FWLog::appendLog("still running");
    FWLog::finishWriting();
    // Collected after finishWriting, so that output from lines still queued is included.
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("Unable to create folder " + (home.path() / "Library/Logs/Fernwick").string() + "."),
              std::string::npos);
    EXPECT_NE(console.find("Unable to open log for output"), std::string::npos);
}
