#include "BackupFixture.h"

#include "support/LoggingWindowBridge.h"
#include "backup/Snapshots.h"
#include "backup/VersionFolderRecord.h"
#include "support/FWException.h"
#include "watch/FWProject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

namespace backup_test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Records the snapshot indicator's calls, each with "(wait)" when the caller waited for it.
class IndicatorRecorder final : public reelkeep::LoggingWindowBridge {
public:
    // Runs the work at once on the calling thread, even when the caller does not wait, so the
    // tests can read the calls without a delay. m_waiting is set first because the indicator
    // methods read it. The lock keeps flag and work together when two snapshots run; it is not
    // recursive, so the work must not call this method again.
    void performOnMainThread(std::function<void()> work, bool wait) override
    {
        const std::lock_guard lock(m_lock);
        m_waiting = wait;
        work();
    }
    void startSnapshotIndicator() override { calls.push_back(m_waiting ? "start (wait)" : "start"); }
    void stopSnapshotIndicator() override { calls.push_back(m_waiting ? "stop (wait)" : "stop"); }

    std::vector<std::string> calls;

private:
    std::mutex m_lock;
    bool m_waiting = false;
};

class SnapshotsTest : public BackupTest {
protected:
    IndicatorRecorder m_window;
    reelkeep::Snapshots m_snapshots{m_settingsFile, m_store, m_window};
};

TEST_F(SnapshotsTest, StoresTheNextVersionEvenWhenNothingChanged)
{
    setSettings({{"xmlLimit", 0}});
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});
    fs::create_directories(versionFolder("Interview.fcp"));
    // With version 4 alone in the folder the next number is 5, not 2: it follows the number in the
    // name, not the count of versions. The stored copy equals the project, so the new version does
    // not depend on a change.
    std::ofstream(versionFolder("Interview.fcp") / "Interview.00004.fcp") << fileText(project);
    std::ofstream(versionFolder("Interview.fcp") / "Interview.00004.xml") << "<xmeml/>";

    m_snapshots.takeSnapshot(project, "");

    EXPECT_THAT(listing(versionFolder("Interview.fcp")), ElementsAre("Interview.00004.fcp", "Interview.00004.xml",
                                                                     "Interview.00005.fcp", "Interview.00005.xml"));
    EXPECT_THAT(m_window.calls, ElementsAre("start (wait)", "stop"));
    EXPECT_THAT(logMessages(), Contains(StartsWith("Taking snapshot for project " + project + " uuid")));
}

TEST_F(SnapshotsTest, FirstSnapshotOfALargeProjectHasXML)
{
    setSettings({{"xmlLimit", 5}});
    // 15728640 is 15 * 1024 * 1024 bytes, over a limit of 5 even if that counts megabytes, and the
    // first version gets its XML all the same.
    const std::string project = writeProjectOfSize("Big.fcp", 15728640);
    serve({project});

    m_snapshots.takeSnapshot(project, "");

    EXPECT_THAT(listing(versionFolder("Big.fcp")), ElementsAre("Big.00001.fcp", "Big.00001.xml"));
}

TEST_F(SnapshotsTest, QuickSnapshotsGetConsecutiveNumbersOneAtATime)
{
    setSettings({});
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});

    std::thread first([&] { m_snapshots.takeSnapshot(project, ""); });
    std::thread second([&] { m_snapshots.takeSnapshot(project, ""); });
    first.join();
    second.join();

    EXPECT_THAT(listing(versionFolder("Interview.fcp")), ElementsAre("Interview.00001.fcp", "Interview.00001.xml",
                                                                     "Interview.00002.fcp", "Interview.00002.xml"));
    // Overlapping snapshots would show two starts in a row. The threads are joined before this, so
    // the list is complete.
    EXPECT_THAT(m_window.calls, ElementsAre("start (wait)", "stop", "start (wait)", "stop"));
}

TEST_F(SnapshotsTest, UnreadableSettingsStoreNothingButTheIndicatorStillTurns)
{
    const std::string project = writeProjectAt("Interview.fcp");
    std::ofstream(m_home.file("Library/Preferences/com.fernwick.Reelkeep.plist")) << "not a property list";

    m_snapshots.takeSnapshot(project, "");

    EXPECT_FALSE(fs::exists(storageRoot()));
    EXPECT_THAT(m_window.calls, ElementsAre("start (wait)", "stop"));
}

// Settings whose reading fails with an exception.
class ThrowingSettings final : public reelkeep::Settings {
public:
    std::optional<platform::PlistDictionary> dictionary() const override
    {
        throw reelkeep::NamedException("NSInternalInconsistencyException", "settings went away");
    }
    bool setValue(const std::string&, const platform::PlistValue&) override { return false; }
    bool removeValue(const std::string&) override { return false; }
    platform::Outcome updateValues(const std::function<bool(platform::PlistDictionary&)>&) override
    {
        return platform::Failure{"the settings file", {}, 0, "settings went away"};
    }
};

TEST_F(SnapshotsTest, AnExceptionIsLoggedAndTheIndicatorStillStops)
{
    ThrowingSettings settings;
    reelkeep::Snapshots snapshots(settings, m_store, m_window);

    // The exception must stay inside takeSnapshot; if it escaped, gtest would fail the test here.
    snapshots.takeSnapshot(writeProjectAt("Interview.fcp"), "");

    EXPECT_THAT(m_window.calls, ElementsAre("start (wait)", "stop"));
    EXPECT_EQ(logCount("Exception in -[AppController takeSnapshot:uuid:]. NSInternalInconsistencyException - settings "
                       "went away."),
              1u);
}

TEST_F(SnapshotsTest, ProjectSnapshotUsesTheChosenSequenceAndTheStoragePath)
{
    const fs::path elsewhere = m_home.path() / "Media/Versions";
    setSettings({{"storagePath", elsewhere.string()}});
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});
    auto watched = reelkeep::FWProject::projectWithPath(
        "~/Interview.fcp", {{kSequences[0].name, kSequences[0].uuid}, {kSequences[1].name, kSequences[1].uuid}});
    // Choosing the second sequence makes the outcome telling: XML with "Titles" and without "Rough
    // cut" can come neither from the first sequence nor from the whole project.
    watched->selectSequenceWithUUID(kSequences[1].uuid);

    m_snapshots.takeSnapshotForProject(*watched);

    const std::string xml = fileText(elsewhere / "Interview.fcp/Interview.00001.xml");
    EXPECT_THAT(xml, HasSubstr("<name>Titles</name>"));
    EXPECT_THAT(xml, Not(HasSubstr("Rough cut")));
    // The log shows the path as the watch list has it, with "~", not the resolved one.
    EXPECT_EQ(logCount("Taking snapshot for project ~/Interview.fcp uuid " + kSequences[1].uuid), 1u);
}

TEST_F(SnapshotsTest, FinalCutProIsStartedForTheExport)
{
    setSettings({});
    install();
    const std::string project = writeProjectAt("Interview.fcp");
    ASSERT_FALSE(standin_test::isRunning());

    m_snapshots.takeSnapshot(project, "");

    EXPECT_THAT(listing(versionFolder("Interview.fcp")), ElementsAre("Interview.00001.fcp", "Interview.00001.xml"));
    EXPECT_TRUE(standin_test::isRunning());
}

TEST_F(SnapshotsTest, AProjectThatIsNoLongerWhereTheListSaysStoresNoOtherProjectsXML)
{
    setSettings({{"xmlLimit", 5}});
    const std::string other = writeProjectAt("Other.fcp", kSequences, "Other");
    // Another project is open here because an export that took whatever Final Cut Pro has open
    // would store Other's XML under Interview's name.
    serve({other});
    const std::string moved = (m_home.path() / "Interview.fcp").string(); // moved away or deleted
    ConsoleCapture console;

    m_snapshots.takeSnapshot(moved, "");

    EXPECT_THAT(listing(versionFolder("Interview.fcp")), Not(Contains("Interview.00001.xml")));
    EXPECT_THAT(console.text(), HasSubstr("Error: project is not open."));
    EXPECT_THAT(m_window.calls, ElementsAre("start (wait)", "stop"));
}

TEST_F(SnapshotsTest, AnExportFilesSnapshotStoresTheFileAsItIsNowAndAsksNoEditor)
{
    setSettings({});
    const std::string exported =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE xmeml>\n<xmeml version=\"4\"><sequence/></xmeml>\n";
    std::ofstream(m_home.file("Exports/Resolve.xml"), std::ios::binary) << exported;
    std::ofstream(m_home.file("Exports/Broken.xml"), std::ios::binary) << "<xmeml><sequence>";
    // The stand-in serves nothing: a question to the editor would find no project.

    m_snapshots.takeSnapshotForProject(*reelkeep::FWProject::exportFileWithPath("~/Exports/Resolve.xml"));
    m_snapshots.takeSnapshotForProject(*reelkeep::FWProject::exportFileWithPath("~/Exports/Resolve.xml"));
    m_snapshots.takeSnapshotForProject(*reelkeep::FWProject::exportFileWithPath("~/Exports/Broken.xml"));

    // The second snapshot changed nothing, and the duplicate rule applies as on every road.
    EXPECT_THAT(listing(versionFolder("Resolve.xml")), ElementsAre("Resolve.00001.xml"));
    EXPECT_EQ(fileText(versionFolder("Resolve.xml") / "Resolve.00001.xml"), exported);
    EXPECT_FALSE(fs::exists(versionFolder("Broken.xml")));
    EXPECT_THAT(logMessages(),
                Contains(StartsWith("Skipping export file ~/Exports/Broken.xml - not a complete XML document: ")));
    EXPECT_THAT(m_window.calls, ElementsAre("start (wait)", "stop", "start (wait)", "stop", "start (wait)", "stop"));
}

} // namespace
// Two projects of one file name keep their versions apart; the folder stored before records were
// kept stays with the project that backs up into it first, and the other gets a folder of its own.
TEST_F(SnapshotsTest, ProjectsOfOneNameInDifferentFoldersKeepSeparateHistories)
{
    setSettings({{"removeDuplicates", 0}});
    const std::string movies = writeProjectAt("Movies/Interview.fcp", kSequences, "Movies cut");
    const std::string desktop = writeProjectAt("Desktop/Interview.fcp", kSequences, "Desktop cut");
    serve({movies, desktop});
    fs::create_directories(versionFolder("Interview.fcp"));
    std::ofstream(versionFolder("Interview.fcp") / "Interview.00001.fcp") << fileText(movies);

    m_snapshots.takeSnapshot(movies, "");
    m_snapshots.takeSnapshot(desktop, "");
    m_snapshots.takeSnapshot(movies, "");
    m_snapshots.takeSnapshot(desktop, "");

    EXPECT_THAT(listing(storageRoot()), ElementsAre("Interview.fcp", "Interview.fcp (Desktop)"));
    EXPECT_THAT(listing(versionFolder("Interview.fcp")),
                ElementsAre("Interview.00001.fcp", "Interview.00002.fcp", "Interview.00002.xml", "Interview.00003.fcp",
                            "Interview.00003.xml"));
    EXPECT_THAT(
        listing(versionFolder("Interview.fcp (Desktop)")),
        ElementsAre("Interview.00001.fcp", "Interview.00001.xml", "Interview.00002.fcp", "Interview.00002.xml"));
    for (const char* number : {"00002", "00003"})
        EXPECT_EQ(fileText(versionFolder("Interview.fcp") / ("Interview." + std::string(number) + ".fcp")),
                  fileText(movies));
    EXPECT_EQ(fileText(versionFolder("Interview.fcp (Desktop)") / "Interview.00002.fcp"), fileText(desktop));
}

// Names of 250 to 255 bytes: the version names are shortened to fit, and two such names that
// begin alike still get versions of their own.
TEST_F(SnapshotsTest, ProjectsWithLongNamesAreBackedUpUnderNamesThatFit)
{
    setSettings({});
    const std::string start(240, 'n');
    const std::string first = writeProjectAt("Movies/" + start + "-first-cut.fcp"); // 254 bytes
    const std::string second = writeProjectAt("Movies/" + start + "-second.fcp");   // 251 bytes
    serve({first, second});

    m_snapshots.takeSnapshot(first, "");
    m_snapshots.takeSnapshot(second, "");
    m_snapshots.takeSnapshot(first, "");

    std::set<std::string> bases;
    for (const std::string& project : {first, second}) {
        const fs::path folder = versionFolder(fs::path(project).filename().string());
        const std::vector<std::string> names = listing(folder);
        ASSERT_EQ(names.size(), project == first ? 4u : 2u) << folder;
        for (const std::string& name : names) {
            EXPECT_LE(name.size(), 255u) << name;
            EXPECT_EQ(name.rfind(start.substr(0, 200), 0), 0u) << name; // recognisable
            bases.insert(name.substr(0, name.size() - std::string(".00001.fcp").size()));
        }
        EXPECT_EQ(fileText(folder / names[names.size() - 2]), fileText(project));
        EXPECT_FALSE(reelkeep::VersionFolderRecord::backupErrorOf(folder.string())) << folder;
    }
    EXPECT_EQ(bases.size(), 2u);
}

} // namespace backup_test
