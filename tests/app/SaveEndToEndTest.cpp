// The road of one save: the stand-in editor saves a watched project, the agent runner starts the
// program with "-process", and the version and its change lines land in the store and the cache.
#include "AppPrograms.h"
#include "history/ChangelistCacheFile.h"
#include "TempHome.h"
#include "TestPaths.h"
#include "WaitFor.h"
#include "foundation/ControllerState.h"
#include "foundation/Settings.h"
#include "platform/files/AtomicFile.h"
#include "platform/process/ChildProcess.h"
#include "platform/plist/PropertyList.h"
#include "platform/events/SessionBusNames.h"
#include "platform/desktop/SystemTools.h"
#include "support/FWTask.h"
#include "support/LoggingWindowBridge.h"
#include "watch/FWLaunchd.h"
#include "watch/JobDictionaries.h"
#include "watch/ProjectWatching.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using apptest::cutWithInPoint;
using apptest::program;
using apptest::standIn;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::PlistArray;
using platform::PlistDictionary;

class SaveEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(program()) && fs::exists(standIn())) << "build Reelkeep and fcp-standin first";
        // The stream is a temporary and closes at the end of the statement, so the project is
        // complete on disk before the job that watches it is set up.
        std::ofstream(m_project) << cutWithInPoint(25);
        // A fatal assertion inside a helper ends only the helper. This wrapper makes it end SetUp
        // as well.
        ASSERT_NO_FATAL_FAILURE(apptest::watchFilmWithItsJob());
        // A save made before the agent has loaded the job could go unnoticed, so the tests start
        // only after this line is in its log.
        ASSERT_TRUE(waitFor([&] { return agentLog().find("com.fernwick.Reelkeep: loaded") != std::string::npos; }))
            << agentLog();

        m_editor = std::make_unique<platform::ChildProcess>(standIn(), std::vector<std::string>{"serve", m_project});
        ASSERT_TRUE(m_editor->start());
        // Owning the bus name is the sign that the editor is up; the commands sent by editor()
        // need it there.
        ASSERT_TRUE(waitFor([] { return platform::SessionBusNames().hasOwner("com.apple.FinalCutPro"); }, 10s));
    }

    // Runs after a failed SetUp too, so m_editor may still be null. The results of the waits are
    // ignored: after a time-out the rest of the cleaning up still has to happen.
    void TearDown() override
    {
        editor({"quit"});
        waitFor([&] { return !m_editor || !m_editor->isRunning(); }, 5s);
        // Let the runs end (each reloads the watcher), then leave the runner nothing to do.
        waitFor([&] { return count("com.fernwick.Reelkeep: started") == count("com.fernwick.Reelkeep: pid"); });
        reelkeep::FWTask::runTask(platform::systemToolPath(platform::SystemTool::Launchctl),
                                  std::vector<std::string>{"unload", watcherFile()});
    }

    static std::string watcherFile()
    {
        return reelkeep::FWLaunchd::jobFile(reelkeep::JobNames::kWatcher, true, true).value();
    }
    static int editor(const std::vector<std::string>& arguments)
    {
        return reelkeep::FWTask::terminationCodeFromTask(standIn(), arguments);
    }
    // Edits the open project in the editor the way a user would, then saves it there.
    void editAndSave(int inPoint)
    {
        const std::string edit = m_home.file("edit.xml").string();
        std::ofstream(edit) << cutWithInPoint(inPoint);
        // The edit changes the project only inside the editor. The save that follows writes the
        // file, and that is what the watcher reacts to.
        ASSERT_EQ(editor({"edit", m_project, edit}), 0);
        ASSERT_EQ(editor({"save", m_project}), 0);
    }

    std::string agentLog() const
    {
        std::string text;
        platform::readWholeFile((m_home.path() / "Library/Logs/launchd-agent.log").string(), text);
        return text;
    }
    // Counts matches that do not overlap, going on behind each one found. The tests compare the
    // counts of the agent's "started" and "pid" lines and take equal numbers to mean that no run
    // is under way.
    size_t count(const std::string& what) const
    {
        const std::string log = agentLog();
        size_t found = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + what.size()))
            ++found;
        return found;
    }
    bool stored(const std::string& name) const { return fs::exists(m_versions / name); }
    // Gives nullopt while the cache cannot be read or is not a dictionary, so a test can poll it
    // before it exists. The cache is looked up by the project's version folder, not by the project
    // file.
    std::optional<PlistDictionary> cache() const
    {
        auto value = platform::PropertyList::readFile(
            reelkeep::ChangelistCacheFile::pathForProject(m_versions.string()).value());
        if (!value || !value->isDictionary())
            return std::nullopt;
        return *value->asDictionary();
    }
    static std::string bundleVersion()
    {
        auto info = platform::PropertyList::readFile(testpaths::bundleDir() / "Contents/Info.plist");
        return info && info->isDictionary() ? platform::stringForKey(*info->asDictionary(), "CFBundleVersion", "") : "";
    }

    // Must stay the first member: the two paths below are built from it, and it is destroyed last,
    // after the editor process object.
    TempHome m_home;
    std::string m_project = m_home.file("Movies/Film.fcp").string();
    fs::path m_versions = m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Versions/Film.fcp";
    std::unique_ptr<platform::ChildProcess> m_editor;
};

} // namespace

TEST_F(SaveEndToEndTest, EachSaveInTheEditorStoresAVersionWithItsChangeLines)
{
    // Saving without an edit is enough for version 1, because the store is still empty.
    ASSERT_EQ(editor({"save", m_project}), 0);
    ASSERT_TRUE(waitFor([&] { return stored("Film.00001.xml"); })) << agentLog();
    EXPECT_TRUE(stored("Film.00001.fcp"));

    editAndSave(50);
    // Waits for the entry in the cache and not for the version file, since the change lines
    // checked below are read from the cache.
    ASSERT_TRUE(waitFor([&] {
        const auto lines = cache();
        return lines && lines->contains("Film.00002.xml");
    })) << agentLog();
    const PlistDictionary lines = *cache();
    EXPECT_EQ(platform::stringForKey(lines, "version", ""), bundleVersion());
    const platform::PlistValue* record = platform::valueForKey(lines, "Film.00002.xml");
    ASSERT_TRUE(record && record->isDictionary());
    // At 25 frames a second, in point 25 is 01:00:01:00 and in point 50 is 01:00:02:00, hence the
    // difference of +25.
    EXPECT_EQ(
        *platform::valueForKey(*record->asDictionary(), "changelist"),
        platform::PlistValue(PlistArray{"In Point of clip Interview changed from 01:00:01:00 to 01:00:02:00 (+25)"}));
}

TEST_F(SaveEndToEndTest, ASaveByTheAutosaveJobProducesItsVersion)
{
    ASSERT_EQ(editor({"save", m_project}), 0);
    ASSERT_TRUE(waitFor([&] { return stored("Film.00001.xml"); })) << agentLog();
    // Lets the run for the first save end, so that it cannot pick up the second save in place of
    // the run that save should cause.
    waitFor([&] { return count("com.fernwick.Reelkeep: started") == count("com.fernwick.Reelkeep: pid"); });

    const std::string edit = m_home.file("edit.xml").string();
    std::ofstream(edit) << cutWithInPoint(75);
    // The edit is deliberately not saved here. Only the autosave run can bring it to disk, so
    // version 2 proves that it did.
    ASSERT_EQ(editor({"edit", m_project, edit}), 0);
    // The autosave run saves and then reloads the watcher at once: the save must still be processed.
    EXPECT_EQ(reelkeep::FWTask::terminationCodeFromTask(program(), std::vector<std::string>{"-autosave"}), 0);
    EXPECT_TRUE(waitFor([&] { return stored("Film.00002.xml"); })) << agentLog();
}

TEST_F(SaveEndToEndTest, WithTheEditorClosedAProcessRunStoresNothingAndStillReloads)
{
    ASSERT_EQ(editor({"quit"}), 0);
    ASSERT_TRUE(waitFor([&] { return !m_editor->isRunning(); }, 5s));
    // Appending changes the file, so the run finds a project that differs and the closed editor is
    // what keeps it from storing a version.
    std::ofstream(m_project, std::ios::app) << "<!-- touched -->";
    // The job was already loaded in SetUp, so only a count above this one proves a new load.
    const size_t loadsBefore = count("com.fernwick.Reelkeep: loaded");

    EXPECT_EQ(reelkeep::FWTask::terminationCodeFromTask(program(), std::vector<std::string>{"-process"}), 0);

    EXPECT_TRUE(waitFor([&] { return count("com.fernwick.Reelkeep: loaded") > loadsBefore; })) << agentLog();
    // The touch can make the agent start a run as well. The missing folder means something only
    // after such runs have ended.
    waitFor([&] { return count("com.fernwick.Reelkeep: started") == count("com.fernwick.Reelkeep: pid"); });
    EXPECT_FALSE(fs::exists(m_versions));
}
