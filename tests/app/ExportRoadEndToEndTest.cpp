// The road of an export file: an editor other than the stand-in writes XMEML to a watched file, the
// agent runner starts the program with "-process", and the complete export becomes the next version
// with its change lines. No editor runs, and none may be asked: a monitor on the session bus hears
// every question about the editor's name.
#include "AppPrograms.h"
#include "TempHome.h"
#include "TestPaths.h"
#include "ToolRun.h"
#include "WaitFor.h"
#include "history/ChangelistCacheFile.h"
#include "platform/desktop/SystemTools.h"
#include "platform/events/SessionBusNames.h"
#include "platform/files/AtomicFile.h"
#include "platform/plist/PropertyList.h"
#include "platform/process/ChildProcess.h"
#include "support/FWTask.h"
#include "watch/FWLaunchd.h"
#include "watch/JobDictionaries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

using apptest::cutWithInPoint;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::PlistArray;
using platform::PlistDictionary;

constexpr const char* kEditorName = "com.apple.FinalCutPro";

// Counts without overlap, because each search resumes behind the last hit: "aa" is found once in
// "aaa". The text sought must not be empty, or the search would never advance.
size_t occurrences(const std::string& text, const std::string& what)
{
    size_t found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++found;
    return found;
}

// Every message on the session bus that names the editor: a question whether it runs, a start, an event.
class EditorQuestions {
public:
    // Two match rules are needed: arg0 catches messages whose first argument is the name, such as
    // a question to the bus whether it has an owner, and destination catches messages sent to the
    // name itself.
    EditorQuestions()
        : m_monitor("/usr/bin/dbus-monitor", {"--session", "arg0='" + std::string(kEditorName) + "'",
                                              "destination='" + std::string(kEditorName) + "'"})
    {
        m_monitor.setStandardOutput(platform::ChildProcess::Stream::Pipe);
    }
    ~EditorQuestions()
    {
        // The order matters. Ending the monitor closes its end of the pipe, which makes the
        // reader's read return 0; joining first would wait forever. The thread is joinable only
        // when start got as far as creating it.
        m_monitor.terminate();
        m_monitor.waitUntilExit();
        if (m_reader.joinable())
            m_reader.join();
    }
    EditorQuestions(const EditorQuestions&) = delete;
    EditorQuestions& operator=(const EditorQuestions&) = delete;

    // Starts listening, and proves it hears: the test asks once itself.
    bool start()
    {
        if (!m_monitor.start())
            return false;
        // The descriptor moves into the thread, which reads until the pipe ends. It has to run all
        // the time, since a full pipe would block the monitor.
        m_reader = std::thread([this, fd = m_monitor.takeStandardOutput()] {
            char buffer[4096];
            for (ssize_t got; (got = ::read(fd.get(), buffer, sizeof buffer)) > 0;) {
                // Locked only for the append and not during the blocking read, so heard and count
                // can be called while the bus is silent.
                std::lock_guard lock(m_lock);
                m_heard.append(buffer, static_cast<size_t>(got));
            }
        });
        // The monitor may not be listening yet when the first question goes out, so the question
        // is repeated, with up to 200 ms for each to show up.
        const bool heard = waitFor([this] {
            platform::SessionBusNames().hasOwner(kEditorName);
            return waitFor([this] { return count() > 0; }, 200ms);
        });
        // The last of the test's own questions may still be on its way to the monitor.
        std::this_thread::sleep_for(500ms);
        return heard;
    }
    std::string heard() const
    {
        std::lock_guard lock(m_lock);
        return m_heard;
    }
    size_t count() const
    {
        std::lock_guard lock(m_lock);
        // The name appears in quotes as an argument and after "destination=" in a message header.
        // The callers only compare totals, so a message that matched both ways would do no harm.
        return occurrences(m_heard, std::string("\"") + kEditorName + "\"") +
               occurrences(m_heard, std::string("destination=") + kEditorName);
    }

private:
    platform::ChildProcess m_monitor;
    std::thread m_reader;
    // Guards m_heard, which the reader thread extends while the test thread reads it.
    mutable std::mutex m_lock;
    std::string m_heard;
};

class ExportRoadEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(testpaths::toolsDir() / "reelkeep-watch")) << "build the tools first";
        ASSERT_TRUE(m_questions.start()) << "dbus-monitor hears nothing on the session bus";
        // The questions that start asked itself are in this count, so TearDown looks for a change
        // and not for zero.
        m_questionsBefore = m_questions.count();
        // The export has to exist before it is added, because the kind of entry is decided at that
        // moment and exportFile is expected below.
        writeInPlace(cutWithInPoint(25));
        const ToolResult added = runTool(testpaths::toolsDir() / "reelkeep-watch", {"add", m_export});
        ASSERT_EQ(added.status, 0) << added.errors;
        // Writing before the job is loaded could go unnoticed, so the tests may touch the export
        // only from here on.
        ASSERT_TRUE(waitFor([&] { return agentLog().find("com.fernwick.Reelkeep: loaded") != std::string::npos; }))
            << agentLog();
        // The watch list holds it as an export file.
        const auto settings =
            platform::PropertyList::readFile(m_home.path() / "Library/Preferences/com.fernwick.Reelkeep.plist");
        ASSERT_TRUE(settings && settings->find("filelist"));
        EXPECT_EQ(*settings->find("filelist"),
                  platform::PlistValue(PlistArray{PlistDictionary{{"path", "~/Exports/Cut.xml"},
                                                                  {"sequences", PlistArray{}},
                                                                  {"selectedUUID", ""},
                                                                  {"exportFile", true}}}));
    }

    void TearDown() override
    {
        // A run still going could ask about the editor after the count was taken, so every run has
        // to end first.
        settle();
        EXPECT_EQ(m_questions.count(), m_questionsBefore) << "the editor was asked about:\n" << m_questions.heard();
        reelkeep::FWTask::runTask(platform::systemToolPath(platform::SystemTool::Launchctl),
                                  std::vector<std::string>{"unload", watcherFile()});
    }

    static std::string watcherFile()
    {
        return reelkeep::FWLaunchd::jobFile(reelkeep::JobNames::kWatcher, true, true).value();
    }

    // How editors write: the whole file at once, a temporary file renamed into place, or in pieces.
    void writeInPlace(const std::string& xml) const { std::ofstream(m_export, std::ios::binary) << xml; }
    void writeByRename(const std::string& xml) const
    {
        const std::string temporary = m_export + ".part";
        std::ofstream(temporary, std::ios::binary) << xml;
        // The temporary file is closed at the end of the statement above, so it is complete before
        // the rename. It lies in the same folder, which keeps both names on one file system as a
        // rename requires.
        fs::rename(temporary, m_export);
    }
    void writeInPieces(const std::string& xml, size_t pieces) const
    {
        std::ofstream(m_export, std::ios::binary | std::ios::trunc).close();
        // Adding 1 keeps the number of writes within the limit. For 1000 bytes in 5 pieces the
        // size is 201: four pieces of 201 and a last one of 196.
        const size_t size = xml.size() / pieces + 1;
        for (size_t at = 0; at < xml.size(); at += size) {
            std::ofstream(m_export, std::ios::binary | std::ios::app) << xml.substr(at, size);
            std::this_thread::sleep_for(300ms);
        }
    }

    std::string agentLog() const { return text(m_home.path() / "Library/Logs/launchd-agent.log"); }
    // Every background run's log, the newest first.
    std::string taskLogs() const
    {
        std::string logs;
        for (int n = 1; n <= 5; ++n)
            logs += text(m_home.path() / ("Library/Logs/Fernwick/Reelkeep.task." + std::to_string(n) + ".log"));
        return logs;
    }
    static std::string text(const fs::path& path)
    {
        std::string content;
        platform::readWholeFile(path.string(), content);
        return content;
    }
    // Lets every run the runner started end.
    void settle() const
    {
        // The runner logs "started" when a run begins and "pid" when it has ended, so equal counts
        // mean that none is open. With two starts and one end, this goes on waiting.
        waitFor([&] {
            const std::string log = agentLog();
            return occurrences(log, "com.fernwick.Reelkeep: started") == occurrences(log, "com.fernwick.Reelkeep: pid");
        });
    }
    std::string version(int number) const
    {
        char name[32];
        // Five digits with leading zeros: 3 gives Cut.00003.xml. The names therefore sort as text
        // in the order of their numbers.
        std::snprintf(name, sizeof name, "Cut.%05d.xml", number);
        return name;
    }
    bool stored(int number) const { return fs::exists(m_versions / version(number)); }
    // Empty until the cache file, the version's record and its lines all exist, so tests can poll
    // it. The lines are copied out, because the pointers lead into the local cache.
    std::optional<platform::PlistValue> changelist(int number) const
    {
        auto cache = platform::PropertyList::readFile(
            reelkeep::ChangelistCacheFile::pathForProject(m_versions.string()).value());
        const platform::PlistValue* record = cache ? cache->find(version(number)) : nullptr;
        const platform::PlistValue* lines = record ? record->find("changelist") : nullptr;
        return lines ? std::optional(*lines) : std::nullopt;
    }
    void expectVersions(int count) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_versions))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order. Comparing the sorted names as a whole also
        // catches a surplus version or a leftover temporary file.
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected;
        for (int number = 1; number <= count; ++number)
            expected.push_back(version(number));
        EXPECT_EQ(names, expected);
    }

    // Declared before the members below, since the export path and the versions folder are built
    // from it during construction.
    TempHome m_home;
    EditorQuestions m_questions;
    size_t m_questionsBefore = 0;
    std::string m_export = m_home.file("Exports/Cut.xml").string();
    fs::path m_versions = m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Versions/Cut.xml";
};

} // namespace

TEST_F(ExportRoadEndToEndTest, ThreeExportsBecomeVersionsOneToThreeWithTheirLinesAndARenameIsFollowed)
{
    // The extra newline makes the content differ from what SetUp wrote but leaves the edit alone,
    // so version 1 still has its in point at frame 25.
    writeInPlace(cutWithInPoint(25) + "\n");
    ASSERT_TRUE(waitFor([&] { return stored(1); })) << agentLog() << taskLogs();
    // Without this pause the next export could arrive while the first run is still busy, and the
    // two might not become separate versions.
    settle();

    // Written beside it and renamed over it: a new file where the watched one was.
    writeByRename(cutWithInPoint(50));
    ASSERT_TRUE(waitFor([&] { return changelist(2).has_value(); })) << agentLog() << taskLogs();
    settle();
    // Moving from frame 25 to 50 is 25 frames, shown as one second: 01:00:01:00 becomes
    // 01:00:02:00.
    EXPECT_EQ(*changelist(2), platform::PlistValue(PlistArray{
                                  "In Point of clip Interview changed from 01:00:01:00 to 01:00:02:00 (+25)"}));

    // The file now watched is itself the product of a rename, so a third version shows that the
    // watch follows the path and not the first file.
    writeByRename(cutWithInPoint(75));
    ASSERT_TRUE(waitFor([&] { return changelist(3).has_value(); })) << agentLog() << taskLogs();
    // The difference is +25 and not +50, because version 3 is compared with version 2 and not with
    // the first.
    EXPECT_EQ(*changelist(3), platform::PlistValue(PlistArray{
                                  "In Point of clip Interview changed from 01:00:02:00 to 01:00:03:00 (+25)"}));
    expectVersions(3);
    EXPECT_EQ(text(m_versions / version(3)), cutWithInPoint(75));
}

TEST_F(ExportRoadEndToEndTest, AHalfWrittenExportIsNeverStoredAndIsStoredOnceComplete)
{
    const std::string whole = cutWithInPoint(50);
    writeInPlace(whole.substr(0, whole.size() / 2));
    // Waiting for the log line proves that a run has looked at the half file. Only then does the
    // missing version 1 mean that it was turned down.
    ASSERT_TRUE(waitFor([&] { return taskLogs().find("Skipping export file") != std::string::npos; }))
        << agentLog() << taskLogs();
    settle();
    EXPECT_FALSE(stored(1));

    // Appending the second half completes the same file, so the stored version must equal the
    // whole text.
    std::ofstream(m_export, std::ios::binary | std::ios::app) << whole.substr(whole.size() / 2);
    ASSERT_TRUE(waitFor([&] { return stored(1); })) << agentLog() << taskLogs();
    settle();
    expectVersions(1);
    EXPECT_EQ(text(m_versions / version(1)), whole);
    const std::string logs = taskLogs();
    // Exactly one skip: the run for the half file reports it, and the one for the complete file
    // does not.
    EXPECT_EQ(occurrences(logs, "Skipping export file"), 1u) << logs;
    EXPECT_NE(logs.find("Skipping export file " + m_export + " - not a complete XML document: "), std::string::npos)
        << logs;
}

TEST_F(ExportRoadEndToEndTest, ASlowWriteInPiecesIsStoredOnceWhole)
{
    const std::string whole = cutWithInPoint(75);
    // Five pieces at most with 300 ms after each make a write of up to about 1.5 seconds, with the
    // file incomplete in between.
    writeInPieces(whole, 5);
    ASSERT_TRUE(waitFor([&] { return stored(1); })) << agentLog() << taskLogs();
    settle();
    expectVersions(1);
    EXPECT_EQ(text(m_versions / version(1)), whole);
    // Unlike the half-written export, this one must never be reported as incomplete: the pauses
    // are short enough to be waited out before the file is judged.
    EXPECT_EQ(taskLogs().find("Skipping export file"), std::string::npos) << taskLogs();
}
