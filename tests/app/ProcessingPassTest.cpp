/*
 * Runs processing passes over a watched project in a temporary home and checks what they leave on
 * disk. SetUp saves the project five seconds before a fixed time and makes it both watched and
 * open; a test then adds older versions or changes one of these conditions. process() joins the
 * settings, version store, retention and changelist cache to a fake editor and a fixed clock for
 * one pass. Results are read from the version folder, the cache file and the editor's count of
 * exports. File dates steer the outcome, so they are set after the content is written.
 */
#include "app/ProcessingPass.h"

#include "history/ChangelistCacheFile.h"

#include "FixedClock.h"
#include "TempHome.h"
#include "TestPaths.h"
#include "backup/VersionStore.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "foundation/FinalCutProBridge.h"
#include "foundation/Progress.h"
#include "foundation/Settings.h"
#include "history/ChangelistCache.h"
#include "platform/files/AtomicFile.h"
#include "platform/plist/PropertyList.h"
#include "retention/BackupManager.h"
#include "retention/BackupRemover.h"
#include "support/FWLog.h"
#include "support/LoggingWindowBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::PlistArray;
using platform::PlistDictionary;
using Names = std::vector<std::string>;

// The pass reads this time from its clock, and the file dates in the tests are set as ages before
// it, so the results do not depend on when the tests run.
const std::chrono::system_clock::time_point kNow = FixedClock::localTime(2026, 12, 18, 12, 0, 0);

// Final Cut Pro with some projects open; an export is the project file itself, which is XMEML here.
class OpenProjects final : public reelkeep::FinalCutProBridge {
public:
    // No value means the editor is not running, as isRunning() shows; an empty list would mean it
    // runs with no project open.
    std::optional<std::vector<std::string>> open;
    int exports = 0;

    int finalCutProMajorVersion() override { return 7; }
    std::optional<std::vector<std::string>> listOfOpenFCPProjects() override { return open; }
    bool saveProject(const std::string&) override { return true; }
    bool isRunning() override { return open.has_value(); }
    std::optional<bool> projectHasUnsavedChanges(const std::string&) override { return false; }
    void closeProject(const std::string&, bool) override {}
    void openProject(const std::string&) override {}
    std::optional<Data> getProjectXMLData(const std::string& projectPath, bool) override
    {
        // Counted before the read, so a failed export counts as a request too.
        ++exports;
        std::string text;
        if (!platform::readWholeFile(projectPath, text))
            return std::nullopt;
        return Data(text.begin(), text.end());
    }
    std::optional<Data> getItemXMLData(const std::string&, const std::string& projectPath, bool launchFCP) override
    {
        // Takes the same way as a project export, so it also raises the count.
        return getProjectXMLData(projectPath, launchFCP);
    }
};

// Gives the comparison fixture with one in point changed. With 25 the text stays as it is, so 25
// and 50 make two versions that differ in a single edit.
std::string cutWithInPoint(int frame)
{
    std::ifstream in(testpaths::sourceDir() / "tests/changes/fixtures/comparison/cut.xml", std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string original = "<in>25</in>";
    // The fixture has to contain the original text: if find() fails, replace() throws
    // out_of_range. Just the first match is changed.
    xml.replace(xml.find(original), original.size(), "<in>" + std::to_string(frame) + "</in>");
    return xml;
}

void setModificationDate(const fs::path& path, std::chrono::system_clock::time_point when)
{
    const auto since = when.time_since_epoch();
    // utimensat wants whole seconds and the remaining nanoseconds apart: 5.25 s becomes 5 and
    // 250000000. UTIME_OMIT leaves the access time alone.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {seconds.count(), std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count()}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// How the version folder looks before the pass; "none" leaves it missing.
struct PassCase {
    // Also the source of the test's name, so two cases must not have the same description.
    const char* description;
    Names storedFiles;
    // One age for all stored files, while savedAgo dates the project; which of the two is newer
    // decides whether there is something to store.
    std::chrono::seconds storedAgo;
    std::chrono::seconds savedAgo;
    bool projectOpen;
    // Compared with a sorted list, so the names have to be given in sorted order.
    Names expectedFiles;
};

class ProcessingPassTest : public testing::TestWithParam<PassCase> {
protected:
    void SetUp() override
    {
        reelkeep::FWLog::createNewLog(std::string("ProcessingPassTest"));
        // An in point of 50 against the 25 of the stored versions, so a new version has a change
        // to report.
        writeProject(cutWithInPoint(50), kNow - 5s);
        setWatchList(PlistArray{PlistDictionary{{"path", "~/Projects/Film.fcp"}}});
        m_editor.open = std::vector<std::string>{m_project.string()};
    }
    void TearDown() override { reelkeep::FWLog::finishWriting(); }

    void writeProject(const std::string& contents, std::chrono::system_clock::time_point saved)
    {
        fs::create_directories(m_project.parent_path());
        std::ofstream(m_project, std::ios::binary) << contents;
        // Has to follow the write, which would otherwise set the date to the real present. The
        // temporary stream is closed at the end of its statement, before this line.
        setModificationDate(m_project, saved);
    }
    // Replaces the whole settings file, so the filelist is its sole entry and other settings have
    // no stored value.
    void setWatchList(PlistArray list)
    {
        fs::create_directories(m_settingsPath.parent_path());
        ASSERT_TRUE(
            platform::PropertyList::writeFile(m_settingsPath.string(), PlistDictionary{{"filelist", std::move(list)}}));
    }
    void store(const std::string& name, const std::string& contents, std::chrono::system_clock::time_point when)
    {
        fs::create_directories(m_folder);
        std::ofstream(m_folder / name, std::ios::binary) << contents;
        setModificationDate(m_folder / name, when);
    }

    // Builds the parts anew for each call, as separate runs of the program would: a second pass in
    // a test shares just the disk, the clock and the fake editor with the first. Parts that others
    // refer to are declared before them and so destroyed after them.
    void process()
    {
        reelkeep::SettingsFile settings(m_settingsPath.string());
        reelkeep::LoggingWindowBridge window;
        reelkeep::LastDocumentMemo memo;
        reelkeep::PairChangelist records(window, memo);
        reelkeep::ChangelistCache cache(window, records, "1.0.0");
        reelkeep::VersionStore versions(settings, m_editor, [](const std::string&) {});
        reelkeep::BackupRemover remover;
        reelkeep::BackupManager retention(settings, remover, m_clock);
        reelkeep::QuietProgress progress;
        reelkeep::ProcessingPass({settings, m_editor, versions, retention, cache, m_clock, m_programVersion})
            .processProjects(progress);
    }

    // Directory order is unspecified, hence the sort. A missing folder gives an empty list instead
    // of an exception, which lets a test compare without checking for it first.
    Names storedNames() const
    {
        Names names;
        std::error_code ignored;
        for (fs::directory_iterator entry(m_folder, ignored), end; !ignored && entry != end; entry.increment(ignored))
            names.push_back(entry->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Returns no value for a file that is missing or unreadable, and also for one whose top level
    // is not a dictionary.
    std::optional<PlistDictionary> cacheFile() const
    {
        auto value = platform::PropertyList::readFile(m_cachePath);
        if (!value || !value->isDictionary())
            return std::nullopt;
        return *value->asDictionary();
    }

    TempHome m_home;
    fs::path m_project = m_home.path() / "Projects/Film.fcp";
    fs::path m_settingsPath = m_home.path() / "Library/Preferences/com.fernwick.Reelkeep.plist";
    fs::path m_folder = m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Versions/Film.fcp";
    fs::path m_cachePath = reelkeep::ChangelistCacheFile::pathForProject(m_folder.string()).value();
    OpenProjects m_editor;
    FixedClock m_clock{kNow};
    // Handed to the pass, unlike the literal version given to the cache in process(), so a test
    // can empty it.
    std::optional<std::string> m_programVersion = "1.0.0";
};

TEST_P(ProcessingPassTest, storesTheNextVersionOnlyForAJustSavedOpenProject)
{
    // In the case that starts from number 7, the stored files are an hour old and the project 5
    // seconds, so the project is newer and number 8 is added. With a save 61 seconds ago, or with
    // files just as old as the project, the folder stays as it was.
    const PassCase& pass = GetParam();
    for (const std::string& name : pass.storedFiles)
        store(name, cutWithInPoint(25), kNow - pass.storedAgo);
    setModificationDate(m_project, kNow - pass.savedAgo);
    // The editor still runs and has a project open, just not the watched one; a closed editor is a
    // test of its own below.
    if (!pass.projectOpen)
        m_editor.open = std::vector<std::string>{(m_home.path() / "Projects/Other.fcp").string()};

    process();

    EXPECT_EQ(storedNames(), pass.expectedFiles);
}

// clang-format off
const PassCase kPasses[] = {
    {"a first save gets version 1", {}, 3600s, 5s, true, {"Film.00001.fcp", "Film.00001.xml"}},
    {"a folder of other files starts at 1", {"note.txt"}, 3600s, 5s, true,
     {"Film.00001.fcp", "Film.00001.xml", "note.txt"}},
    {"the next number follows the newest file", {"Film.00007.fcp", "Film.00007.xml"}, 3600s, 5s, true,
     {"Film.00007.fcp", "Film.00007.xml", "Film.00008.fcp", "Film.00008.xml"}},
    {"a save a minute ago is not this pass's", {"Film.00001.fcp", "Film.00001.xml"}, 3600s, 61s, true,
     {"Film.00001.fcp", "Film.00001.xml"}},
    {"a project dated as its newest file is unchanged", {"Film.00001.fcp", "Film.00001.xml"}, 5s, 5s, true,
     {"Film.00001.fcp", "Film.00001.xml"}},
    {"a project not open in the editor is skipped", {"Film.00001.fcp", "Film.00001.xml"}, 3600s, 5s, false,
     {"Film.00001.fcp", "Film.00001.xml"}},
    {"a version stopped before its XML gets it from the open project",
     {"Film.00001.fcp", "Film.00001.xml", "Film.00002.fcp"}, 5s, 5s, true,
     {"Film.00001.fcp", "Film.00001.xml", "Film.00002.fcp", "Film.00002.xml"}},
    {"a version saved over since keeps its Generate XML control",
     {"Film.00001.fcp", "Film.00001.xml", "Film.00002.fcp"}, 3600s, 61s, true,
     {"Film.00001.fcp", "Film.00001.xml", "Film.00002.fcp"}},
    {"a missing XML of a closed project stays missing", {"Film.00001.fcp"}, 5s, 5s, false, {"Film.00001.fcp"}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(ProcessingPass, ProcessingPassTest, testing::ValuesIn(kPasses),
                         [](const testing::TestParamInfo<PassCase>& info) {
                             std::string name;
                             // gtest accepts just letters, digits and underscores in names, so "a
                             // first save gets version 1" becomes a_first_save_gets_version_1. The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             for (const char* c = info.param.description; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Version 1 is an hour old and the project newer, so the pass stores version 2 and then compares
// the two.
TEST_F(ProcessingPassTest, aSecondVersionGetsItsChangelistInTheStampedCache)
{
    store("Film.00001.fcp", cutWithInPoint(25), kNow - 1h);
    store("Film.00001.xml", cutWithInPoint(25), kNow - 1h);

    process();

    const auto cache = cacheFile();
    ASSERT_TRUE(cache);
    EXPECT_EQ(platform::stringForKey(*cache, "version", ""), "1.0.0");
    // The record stands under the XML name of the newer version of the pair.
    const platform::PlistValue* record = platform::valueForKey(*cache, "Film.00002.xml");
    ASSERT_TRUE(record && record->isDictionary());
    // The in point moves from frame 25 to 50; at 25 frames a second that is one second, hence the
    // +25.
    EXPECT_EQ(*platform::valueForKey(*record->asDictionary(), "changelist"),
              platform::PlistValue(PlistArray{"In Point of clip Interview changed from 01:00:01:00 to "
                                              "01:00:02:00 (+25)"}));
}

// Version 2 has its copy but no XML. It is dated like the project, so the pass must complete it
// instead of storing a version 3.
TEST_F(ProcessingPassTest, aVersionLeftWithoutItsXMLGetsItAndItsChangelist)
{
    store("Film.00001.fcp", cutWithInPoint(25), kNow - 1h);
    store("Film.00001.xml", cutWithInPoint(25), kNow - 1h);
    // A pass stopped after the copy: the project is still open, unchanged since.
    store("Film.00002.fcp", cutWithInPoint(50), kNow - 5s);

    process();

    EXPECT_EQ(storedNames(), (Names{"Film.00001.fcp", "Film.00001.xml", "Film.00002.fcp", "Film.00002.xml"}));
    const auto cache = cacheFile();
    ASSERT_TRUE(cache);
    const platform::PlistValue* record = platform::valueForKey(*cache, "Film.00002.xml");
    ASSERT_TRUE(record && record->isDictionary());
    EXPECT_EQ(*platform::valueForKey(*record->asDictionary(), "changelist"),
              platform::PlistValue(PlistArray{"In Point of clip Interview changed from 01:00:01:00 to "
                                              "01:00:02:00 (+25)"}));
    // A second pass has nothing left to make.
    const int exports = m_editor.exports;
    // The count would rise if this pass asked for an export again, even if the files came out the
    // same.
    process();
    EXPECT_EQ(m_editor.exports, exports);
}

TEST_F(ProcessingPassTest, aFirstVersionLeavesTheCacheToTheWindow)
{
    process();
    EXPECT_EQ(storedNames(), (Names{"Film.00001.fcp", "Film.00001.xml"}));
    // A single version has no earlier one to be compared with, so the pass writes no cache file.
    EXPECT_FALSE(fs::exists(m_cachePath));
}

TEST_F(ProcessingPassTest, withTheEditorClosedNothingIsStoredOrAsked)
{
    // No value rather than an empty list: the editor is not running at all.
    m_editor.open.reset();
    process();
    EXPECT_FALSE(fs::exists(m_folder));
    EXPECT_EQ(m_editor.exports, 0);
}

TEST_F(ProcessingPassTest, anOldFormatWatchListIsConvertedBeforeTheBackup)
{
    // The old format lists plain paths; the pass has to write each back as a dictionary with a
    // "path", keeping the tilde as it was.
    setWatchList(PlistArray{"~/Projects/Film.fcp"});

    process();

    const auto settings = platform::PropertyList::readFile(m_settingsPath);
    ASSERT_TRUE(settings && settings->isDictionary());
    EXPECT_EQ(*platform::valueForKey(*settings->asDictionary(), "filelist"),
              platform::PlistValue(PlistArray{PlistDictionary{{"path", "~/Projects/Film.fcp"}}}));
    // The version shows that the converted list was already used by this same pass.
    EXPECT_EQ(storedNames(), (Names{"Film.00001.fcp", "Film.00001.xml"}));
}

TEST_F(ProcessingPassTest, retentionPrunesInTheSamePass)
{
    // The default rules keep only the newest version once the others are past 90 days.
    for (int version = 1; version <= 12; ++version) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "Film.%05d", version);
        // The ages run from 399 days for version 1 down to 388 for version 12, so the twelve are
        // all well past the 90 days.
        store(std::string(stem) + ".fcp", cutWithInPoint(25), kNow - std::chrono::days(400 - version));
        store(std::string(stem) + ".xml", cutWithInPoint(25), kNow - std::chrono::days(400 - version));
    }

    process();

    // The pass first stores version 13 from the fresh save; as the newest it is the one that
    // stays.
    EXPECT_EQ(storedNames(), (Names{"Film.00013.fcp", "Film.00013.xml"}));
    // Pruned files go to the trash of the temporary home, where they can still be found.
    EXPECT_TRUE(fs::exists(m_home.path() / ".local/share/Trash/files/Film.00001.fcp"));
}

TEST_F(ProcessingPassTest, withoutAProgramVersionTheCacheIsNotRefreshed)
{
    store("Film.00001.fcp", cutWithInPoint(25), kNow - 1h);
    store("Film.00001.xml", cutWithInPoint(25), kNow - 1h);
    // The stored files are the same as in the changelist test above, so the missing program
    // version is what keeps the cache from being written.
    m_programVersion.reset();

    process();

    // Two versions of two files each: the backup itself does not depend on the program version.
    EXPECT_EQ(storedNames().size(), 4u);
    EXPECT_FALSE(fs::exists(m_cachePath));
}

} // namespace

TEST_F(ProcessingPassTest, aProjectWatchedThroughALinkedFolderIsBackedUp)
{
    // The project is now reachable by two paths: the watch list uses the link, while the open
    // project stays listed under Projects.
    fs::create_directory_symlink(m_project.parent_path(), m_home.path() / "Linked");
    setWatchList(PlistArray{PlistDictionary{{"path", "~/Linked/Film.fcp"}}});

    process(); // the editor names the project by its resolved path

    EXPECT_EQ(storedNames(), (Names{"Film.00001.fcp", "Film.00001.xml"}));
}
