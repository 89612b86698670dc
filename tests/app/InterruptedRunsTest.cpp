// Background runs killed, or raced by other processes, at the moments where a file is replaced:
// afterwards nothing is lost, half-written or written over.
#include "AppPrograms.h"
#include "TempHome.h"
#include "TestPaths.h"
#include "foundation/DefaultsSettings.h"
#include "foundation/Settings.h"
#include "platform/files/AtomicFile.h"
#include "platform/process/ChildProcess.h"
#include "platform/plist/PropertyList.h"
#include "platform/events/SessionBusNames.h"
#include "support/FWTask.h"
#include "watch/FWLaunchd.h"
#include "watch/JobDictionaries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace {

using apptest::program;
using apptest::standIn;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

// Blocks until the program ends and passes on its exit code, so the threads below can call it in a
// loop and have one process each at a time.
int run(const std::vector<std::string>& arguments)
{
    return reelkeep::FWTask::terminationCodeFromTask(program(), arguments);
}

// Starts the program and kills it after the delay (or lets it end first).
void runAndKillAfter(const std::string& mode, std::chrono::microseconds delay)
{
    // A failed start returns from this helper alone, since a gtest ASSERT leaves just the function
    // it stands in; that is also why the helper returns void.
    platform::ChildProcess child(program(), {mode});
    ASSERT_TRUE(child.start());
    // The delay counts from the start of the process, so it covers program start-up as well as the
    // work itself.
    std::this_thread::sleep_for(delay);
    ::kill(child.processIdentifier(), SIGKILL);
    // SIGKILL cannot be caught, so the program gets no chance to tidy up. Waiting here means the
    // files a test reads next are no longer being written by this process.
    child.waitUntilExit();
}

// Uses the steady clock, so a change of the system time during the run does not distort the kill
// delays derived from it.
std::chrono::microseconds timeOf(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

// The result of the read is dropped: callers compare the text with known content or with an
// earlier state instead.
std::string fileText(const fs::path& path)
{
    std::string text;
    platform::readWholeFile(path.string(), text);
    return text;
}

// Every file of a folder with its identity and a digest of its content, to see that none was
// written over.
std::map<std::string, std::string> folderState(const fs::path& folder)
{
    // Two marks are kept because each catches a different way of overwriting: a rename onto the
    // name changes the inode even if the content is equal, while writing in place keeps the inode
    // but changes the digest. The digest is compared within one test process, which is as far as
    // std::hash promises equal results.
    std::map<std::string, std::string> files;
    std::error_code ignored;
    // With an error code a missing folder does not throw: the loop ends at once and the map stays
    // empty.
    for (fs::directory_iterator entry(folder, ignored), end; !ignored && entry != end; entry.increment(ignored)) {
        struct stat info {};
        ::stat(entry->path().c_str(), &info);
        files[entry->path().filename().string()] = "inode " + std::to_string(info.st_ino) + ", content " +
                                                   std::to_string(std::hash<std::string>{}(fileText(entry->path())));
    }
    return files;
}

// Matches on the ".tmp." prefix, the one the copy test plants by hand. A folder that does not
// exist gives an empty list.
std::vector<std::string> temporaryFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (fs::directory_iterator entry(folder, ignored), end; !ignored && entry != end; entry.increment(ignored))
        if (entry->path().filename().string().starts_with(".tmp."))
            names.push_back(entry->path().filename().string());
    return names;
}

class InterruptedRunsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(program())) << "build Reelkeep first"; }

    void TearDown() override
    {
        if (m_editor) {
            reelkeep::FWTask::terminationCodeFromTask(standIn(), {"quit"});
            m_editor->waitUntilExit();
        }
    }

    // The dictionary becomes the whole file, so a test that changes one setting later has to
    // repeat the others, as the copy test does with its filelist.
    void writeSettings(const PlistDictionary& settings) const
    {
        fs::create_directories(fs::path(m_settings).parent_path());
        ASSERT_TRUE(platform::PropertyList::writeFile(m_settings, settings));
    }

    void serve(const fs::path& project)
    {
        m_editor = std::make_unique<platform::ChildProcess>(standIn(), std::vector<std::string>{"serve", project});
        ASSERT_TRUE(m_editor->start());
        const auto deadline = Clock::now() + 10s;
        while (!platform::SessionBusNames().hasOwner("com.apple.FinalCutPro") && Clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
    }

    // An XMEML project of about the size, padded with comments.
    void writeProject(const fs::path& path, std::size_t size, const std::string& tag) const
    {
        // Each comment is 1008 bytes and the loop stops at the first total that reaches the size:
        // 1024 gives two comments, 2016 bytes, plus the few lines around them. The tag makes the
        // content of one save differ from the next.
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmeml version=\"5\">\n";
        const std::string comment = "<!--" + std::string(1000, 'x') + "-->\n";
        for (std::size_t written = 0; written < size; written += comment.size())
            out << comment;
        out << "<project><name>" << tag << "</name><children/></project>\n</xmeml>\n";
    }

    // Declared first because m_versions is built from its path, and because members are destroyed
    // in reverse order, so the home outlasts the editor's process object.
    TempHome m_home;
    std::string m_settings = reelkeep::settingsFilePath().value();
    fs::path m_versions = m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Versions/Film.fcp";
    std::unique_ptr<platform::ChildProcess> m_editor;
    // A fixed seed repeats the same sequence of random numbers in each run; the moments they hit
    // still depend on the machine.
    std::mt19937 m_random{18};
};

} // namespace

// The watcher's job file starts with two paths and a finished run leaves one, so after a kill the
// file has to equal one of these two states exactly.
TEST_F(InterruptedRunsTest, AKilledRepopulateNeverLeavesTheWatcherMissingOrDamaged)
{
    const fs::path kept = m_home.file("Movies/Kept.fcp");
    const fs::path gone = m_home.file("Movies/Gone.fcp");
    std::ofstream(kept) << "kept";
    writeSettings({{"filelist", PlistArray{PlistDictionary{{"path", "~/Movies/Kept.fcp"}},
                                           PlistDictionary{{"path", "~/Movies/Gone.fcp"}}}}});
    const std::string watcher = reelkeep::FWLaunchd::jobFile(reelkeep::JobNames::kWatcher, true, true).value();
    // Gone.fcp is listed but not created, so a run has a real change to write: "before" names both
    // files, "after" just the one that exists.
    const PlistValue before(reelkeep::watcherJob(program(), {kept.string(), gone.string()}));
    const PlistValue after(reelkeep::watcherJob(program(), {kept.string()}));
    auto resetWatcher = [&] {
        fs::create_directories(fs::path(watcher).parent_path());
        ASSERT_TRUE(platform::PropertyList::writeFile(watcher, before));
    };

    resetWatcher();
    // One undisturbed run is timed to learn the range in which kills can land, and the check after
    // it proves that "after" is what a finished run writes.
    const auto whole = timeOf([] { EXPECT_EQ(run({"-repopulate"}), 0); });
    ASSERT_EQ(platform::PropertyList::readFile(watcher), after);

    const auto deadline = Clock::now() + 60s;
    int kills = 0;
    for (; kills < 60 && Clock::now() < deadline; ++kills) {
        // Without the reset the first run to finish would leave "after" in place, and later rounds
        // would have no change to interrupt.
        resetWatcher();
        // The + 1 includes the full run time and keeps the divisor above zero: a run of 40000 us
        // gives delays from 0 to 40000 us.
        runAndKillAfter("-repopulate", std::chrono::microseconds(m_random() % (whole.count() + 1)));
        const auto job = platform::PropertyList::readFile(watcher);
        // A missing or unreadable file gives no value, which equals neither state, so it fails
        // here as well.
        ASSERT_TRUE(job == before || job == after) << "kill " << kills << " after a run of " << whole.count() << " us";
    }
    // The loop may end early at its deadline; too few kills would prove little, so a very slow
    // machine fails here.
    EXPECT_GE(kills, 10);

    // A watcher gone for whatever reason is written again by the next run.
    fs::remove(watcher);
    EXPECT_EQ(run({"-repopulate"}), 0);
    EXPECT_EQ(platform::PropertyList::readFile(watcher), after);
    // Killed runs may have left temporary files next to the job file; a finished run has to leave
    // none.
    EXPECT_TRUE(temporaryFiles(fs::path(watcher).parent_path()).empty());
}

// Several processes and the window's settings object change the same file at once; a change from
// either side has to survive the other's writes.
TEST_F(InterruptedRunsTest, BackgroundRunsNeitherRevertTheWindowsSettingsNorCreateTheFile)
{
    EXPECT_EQ(run({"-repopulate"}), 0);
    EXPECT_FALSE(fs::exists(m_settings)) << "only the window creates the settings file";

    // Once the file exists the background runs write their stamps into it, which is what makes
    // them compete with the window.
    writeSettings({{"xmlLimit", 5}});
    std::atomic<bool> done = false;
    std::atomic<int> backgroundRuns = 0;
    std::vector<std::thread> background;
    // Three threads, each starting its next run when the last has ended, so up to three background
    // processes are at work beside the window.
    for (int i = 0; i < 3; ++i)
        background.emplace_back([&] {
            while (!done) {
                run({"-repopulate"}); // stamps "launch" and "exit"
                ++backgroundRuns;
            }
        });

    reelkeep::DefaultsSettings window(m_settings);
    window.registerDefaults();
    const auto deadline = Clock::now() + 30s;
    int changes = 0;
    for (; changes < 300 && Clock::now() < deadline; ++changes) {
        // A new key for each change: no later write sets it again, so a value lost to a background
        // run stays lost and is counted below.
        ASSERT_TRUE(window.setValue("filter" + std::to_string(changes), changes));
        std::this_thread::sleep_for(std::chrono::microseconds(m_random() % 3000));
    }
    // Each thread finishes its current run before it sees the flag, so after the joins no process
    // is left to change the file.
    done = true;
    for (std::thread& thread : background)
        thread.join();

    const auto stored = platform::PropertyList::readDictionaryFile(m_settings);
    ASSERT_TRUE(stored);
    int lost = 0;
    // Counts up to the changes really made, which may be fewer than 300. The default of -1 equals
    // no i, so a missing "filter7" counts as lost.
    for (int i = 0; i < changes; ++i)
        lost += platform::integerForKey(*stored, "filter" + std::to_string(i), -1) == i ? 0 : 1;
    EXPECT_EQ(lost, 0) << "of " << changes << " changes, with " << backgroundRuns << " background runs";
    // The other direction: the window's many writes have not dropped the stamps of the background
    // runs.
    EXPECT_TRUE(stored->contains("launch") && stored->contains("exit"));
    EXPECT_GE(backgroundRuns, 10);
}

TEST_F(InterruptedRunsTest, AKilledCopyLeavesNoHalfVersionAndARacedPassWritesOverNoVersion)
{
    const fs::path project = m_home.file("Movies/Film.fcp");
    // The 32 MiB make the copy last long enough for a kill to land inside it.
    writeProject(project, 32 * 1024 * 1024, "Film");
    writeSettings({{"filelist", PlistArray{PlistDictionary{{"path", "~/Movies/Film.fcp"}}}}, {"xmlLimit", 0}});
    serve(project);
    const std::string whole = fileText(project);
    const fs::path copy = m_versions / "Film.00001.fcp";

    // When the copy begins: the first entry of the version folder.
    const auto started = Clock::now();
    // An undisturbed pass is watched until its version folder gets a first entry, polled every 100
    // us. The time to that point aims the kills below; the loop also ends if the pass does.
    platform::ChildProcess calibration(program(), {"-process"});
    ASSERT_TRUE(calibration.start());
    std::error_code ignored;
    while (calibration.isRunning() && (!fs::exists(m_versions) || fs::is_empty(m_versions, ignored)))
        std::this_thread::sleep_for(100us);
    const auto copyStart = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    calibration.waitUntilExit();
    // Proves once that a finished copy has the full content, so the rounds below can compare
    // sizes.
    ASSERT_EQ(fileText(copy), whole);

    const auto deadline = Clock::now() + 60s;
    int kills = 0;
    for (; kills < 40 && Clock::now() < deadline; ++kills) {
        fs::remove_all(m_versions);
        // A pass ignores a project saved too long ago, so the date is renewed for each round.
        fs::last_write_time(project, fs::file_time_type::clock::now());
        // Kills land from 5 ms before the copy begins to just under 55 ms after: with a start at
        // 30 ms, between 25 and 85 ms into the run.
        runAndKillAfter("-process", copyStart - 5ms + std::chrono::microseconds(m_random() % 60000));
        // No copy at all is a valid outcome of a kill; a copy under its final name has to be
        // complete.
        if (fs::exists(copy)) {
            ASSERT_EQ(fs::file_size(copy), whole.size()) << "kill " << kills;
        }
    }
    EXPECT_GE(kills, 10);
    // What the killed copies left goes at the next copy.
    fs::last_write_time(project, fs::file_time_type::clock::now());
    fs::create_directories(m_versions);
    // Planted by hand so that the next pass has a leftover to remove even if no kill left one.
    std::ofstream(m_versions / ".tmp.Film.00001.fcp.AbCdEf") << "left by a kill";
    EXPECT_EQ(run({"-process"}), 0);
    EXPECT_TRUE(temporaryFiles(m_versions).empty());

    // Two passes at once for each save, beside a file that only looks like a version.
    writeSettings({{"filelist", PlistArray{PlistDictionary{{"path", "~/Movies/Film.fcp"}}}},
                   {"xmlLimit", 9},
                   {"removeDuplicates", 0}});
    fs::remove_all(m_versions);
    fs::create_directories(m_versions);
    std::ofstream(m_versions / "notes.xml") << "<notes>the editor's own</notes>";
    for (int round = 0; round < 4; ++round) {
        // The rewrite gives the project new content and a fresh date, so the passes of this round
        // have something to store.
        writeProject(project, 1024, "Film round " + std::to_string(round));
        const auto earlier = folderState(m_versions);
        std::thread other([] { run({"-process"}); });
        run({"-process"});
        other.join();
        const auto now = folderState(m_versions);
        // at() throws if a name has gone, so a version that was removed fails the test as well as
        // one that was changed; notes.xml is held to the same rule.
        for (const auto& [name, state] : earlier)
            ASSERT_EQ(now.at(name), state) << name << " was written over in round " << round;
        // Greater rather than an exact count, since the two passes may store one version between
        // them or one each.
        EXPECT_GT(now.size(), earlier.size()) << "round " << round << " stored nothing";
    }
    EXPECT_TRUE(fs::exists(m_versions / "Film.00004.xml"));
}
