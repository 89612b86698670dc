/*
 * Drives ChangelistCache over version folders and cache files under a temporary home, with a fake
 * record source and a window that records what is asked of it. A refresh reads the cache file,
 * asks the source for the records it lacks and saves what is new; a stamp that does not match
 * makes it start over. The tests follow this through m_source.pairs, which lists the items asked
 * for and what they were compared with, through the file on disk and through the log. primeCache
 * puts a current cache in place and clears the pairs, so what follows shows the later work alone.
 */
#include "history/ChangelistCache.h"

#include "history/ChangelistCacheFile.h"

#include "HistoryFakes.h"
#include "TempHome.h"
#include "platform/files/AtomicFile.h"
#include "platform/plist/PropertyList.h"
#include "support/FWLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace reelkeep;
using platform::PlistDictionary;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

class ChangelistCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FWLog::createNewLog(std::string("HistoryTest"));
        m_folder = m_home.path() / "Versions" / "Film.fcp";
        fs::create_directories(m_folder);
    }
    void TearDown() override { FWLog::finishWriting(); }

    // Each call replaces the cache object, so a second refresh in a test can take nothing from the
    // earlier one and must find its records on disk. A reference from an earlier call is dead
    // after the next.
    ChangelistCache& cache(std::optional<std::string> programVersion = "1.0.0")
    {
        m_cache.emplace(m_window, m_source, std::move(programVersion));
        return *m_cache;
    }

    void addVersion(int number, bool withXml = true) const
    {
        for (const char* extension : {".fcp", ".xml"}) {
            if (!withXml && std::string(extension) == ".xml")
                continue;
            std::ofstream(m_folder / (name(number) + extension)) << number;
        }
    }
    // 3 gives "Film.00003"; the padding makes name order and version order agree up to 99999.
    static std::string name(int number)
    {
        char text[32];
        std::snprintf(text, sizeof text, "Film.%05d", number);
        return text;
    }

    fs::path cachesFolder() const { return m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Caches"; }
    fs::path cacheFile() const { return reelkeep::ChangelistCacheFile::pathForProject(m_folder.string()).value(); }
    // Empty when nothing could be read or the top level is no dictionary, which then compares
    // unequal to the cache a refresh returned.
    std::optional<PlistDictionary> cacheOnDisk() const
    {
        auto value = platform::PropertyList::readFile(cacheFile());
        if (!value || !value->isDictionary())
            return std::nullopt;
        return *value->asDictionary();
    }
    // Identity and modification time of the cache file, to see whether it was written.
    std::pair<ino_t, std::int64_t> cacheFileStamp() const
    {
        // Replacing the file gives another inode and writing into it another modification time, so
        // the pair tells either way. Seconds are widened to 64 bits before they are multiplied: 2
        // s and 5 ns make 2000000005.
        struct stat info {};
        stat(cacheFile().c_str(), &info);
        return {info.st_ino, static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    }
    // Makes a cache of the folder's current versions, then forgets the pairs that took.
    void primeCache()
    {
        ASSERT_TRUE(cache().cacheForProject(m_folder, m_window));
        m_source.pairs.clear();
    }

    static size_t logCount(const std::string& message)
    {
        FWLog::finishWriting();
        std::ifstream in(FWLog::sharedController().currentLogPath());
        size_t count = 0;
        // The message is what follows the first " - " and is compared whole, so one that holds " -
        // " itself, such as "std::runtime_error - comparison broke.", still matches.
        for (std::string line; std::getline(in, line);)
            if (auto dash = line.find(" - "); dash != std::string::npos && line.substr(dash + 3) == message)
                ++count;
        return count;
    }

    TempHome m_home;
    fs::path m_folder;
    RecordingWindowBridge m_window;
    FakeVersionRecordSource m_source;
    // Being declared last, it is destroyed before the window and the source it was made with.
    std::optional<ChangelistCache> m_cache;
};

// The item, then what it is compared with, "-" meaning nothing. Both files of a version are
// compared with the XML of the version before, not with its project file.
const Strings kFirstThreeVersions = {
    "Film.00001.fcp < -",
    "Film.00001.xml < -",
    "Film.00002.fcp < Film.00001.xml",
    "Film.00002.xml < Film.00001.xml",
    "Film.00003.fcp < Film.00002.xml",
    "Film.00003.xml < Film.00002.xml",
};

} // namespace

TEST_F(ChangelistCacheTest, FirstRefreshComputesEveryVersionAndStampsTheFile)
{
    for (int version = 1; version <= 3; ++version)
        addVersion(version);
    std::ofstream(m_folder / ".DS_Store") << "hidden";
    // The newest version is the one marked, since an oversized XML in the middle would change what
    // the version after it is compared with. The mark shows on disk as noProcess.
    m_source.oversized = {"Film.00003.xml"};

    const auto result = cache().cacheForProject(m_folder, m_window);

    ASSERT_TRUE(result);
    EXPECT_EQ(logCount("Cache version does not match application version. Resetting cache..."), 1u);
    Strings expectedPairs = kFirstThreeVersions;
    // The hidden file is offered to the source, first because '.' sorts before 'F', but adds no
    // record: three versions of two files and two stamps make 8.
    expectedPairs.insert(expectedPairs.begin(), ".DS_Store < -");
    EXPECT_EQ(m_source.pairs, expectedPairs);
    EXPECT_EQ(result->size(), 8u); // six records and the two stamps
    EXPECT_EQ(platform::stringForKey(*result, "version", ""), "1.0.0");
    EXPECT_EQ(platform::stringForKey(*result, "comparison", ""), "aligned");
    EXPECT_EQ(cacheOnDisk(), result);
    EXPECT_EQ(m_source.documentForgotten, 1);

    // Dates and the size flag keep their property-list types on disk.
    std::string text;
    ASSERT_TRUE(platform::readWholeFile(cacheFile().string(), text));
    EXPECT_NE(text.find("<date>2010-05-12T12:03:22Z</date>"), std::string::npos);
    EXPECT_NE(text.find("<key>noProcess</key>\n\t\t<true/>"), std::string::npos) << text;
}

TEST_F(ChangelistCacheTest, LaterRefreshesComputeOnlyWhatIsMissing)
{
    for (int version = 1; version <= 3; ++version)
        addVersion(version);
    primeCache();

    addVersion(4);
    const auto result = cache().cacheForProject(m_folder, m_window);
    ASSERT_TRUE(result);
    EXPECT_EQ(m_source.pairs, (Strings{"Film.00004.fcp < Film.00003.xml", "Film.00004.xml < Film.00003.xml"}));
    EXPECT_EQ(cacheOnDisk(), result);
    EXPECT_EQ(logCount("Cache version does not match application version. Resetting cache..."), 1u);

    // Everything recorded: nothing computed and the file is left alone.
    m_source.pairs.clear();
    // An equal stamp shows that the file was not written again, not even with the same contents.
    const auto before = cacheFileStamp();
    EXPECT_EQ(cache().cacheForProject(m_folder, m_window), result);
    EXPECT_TRUE(m_source.pairs.empty());
    EXPECT_EQ(cacheFileStamp(), before);
}

TEST_F(ChangelistCacheTest, AVersionThatCannotBeComputedIsRetriedNextTime)
{
    for (int version = 1; version <= 2; ++version)
        addVersion(version);
    primeCache();
    addVersion(3);
    // A record that cannot be made does not fail the refresh. It is left out of the file, and its
    // absence is what makes the next refresh ask for it; the project file of version 3 was
    // recorded and is not asked for again.
    m_source.failing = {"Film.00003.xml"};
    ASSERT_TRUE(cache().cacheForProject(m_folder, m_window));
    EXPECT_FALSE(cacheOnDisk()->contains("Film.00003.xml"));

    m_source.failing.clear();
    m_source.pairs.clear();
    ASSERT_TRUE(cache().cacheForProject(m_folder, m_window));
    EXPECT_EQ(m_source.pairs, Strings{"Film.00003.xml < Film.00002.xml"});
}

TEST_F(ChangelistCacheTest, ACacheOfAnotherProgramVersionIsRebuilt)
{
    for (int version = 1; version <= 3; ++version)
        addVersion(version);
    primeCache();
    // Complete but for its stamp: only the stamp can tell that it is not current.
    const PlistDictionary complete = cacheOnDisk().value();
    // The trailing space in "1.0.0 " tells an exact comparison from a lenient one, and an absent
    // stamp counts as a mismatch too.
    for (const std::optional<std::string>& stamp :
         {std::optional<std::string>("0.9.0"), std::optional<std::string>("1.0.0 "), std::optional<std::string>()}) {
        SCOPED_TRACE(stamp.value_or("no stamp"));
        // Starts from the complete copy, because the refresh in the previous round stamped the
        // file on disk as current again.
        PlistDictionary old = complete;
        old.erase("version");
        if (stamp)
            old["version"] = *stamp;
        ASSERT_TRUE(platform::PropertyList::writeFile(cacheFile(), old));
        m_source.pairs.clear();
        const auto result = cache().cacheForProject(m_folder, m_window);
        ASSERT_TRUE(result);
        EXPECT_EQ(m_source.pairs, kFirstThreeVersions);
        EXPECT_EQ(platform::stringForKey(*cacheOnDisk(), "version", ""), "1.0.0");
    }
}

TEST_F(ChangelistCacheTest, ACacheMadeByAnotherComparisonIsRebuilt)
{
    for (int version = 1; version <= 3; ++version)
        addVersion(version);
    primeCache();
    m_source.comparison = "designed";
    const auto designed = cache().cacheForProject(m_folder, m_window);
    ASSERT_TRUE(designed);
    EXPECT_EQ(m_source.pairs, kFirstThreeVersions);
    EXPECT_EQ(platform::stringForKey(*cacheOnDisk(), "comparison", ""), "designed");
    EXPECT_EQ(logCount("Cache was made by another comparison. Resetting cache..."), 1u);

    // A cache written before the comparison could be chosen was made by the designed one.
    PlistDictionary unstamped = *designed;
    // A missing comparison stamp reads as "designed": nothing is computed while the source uses
    // that comparison, and all six files once it is switched to "aligned".
    unstamped.erase("comparison");
    ASSERT_TRUE(platform::PropertyList::writeFile(cacheFile(), unstamped));
    m_source.pairs.clear();
    ASSERT_TRUE(cache().cacheForProject(m_folder, m_window));
    EXPECT_TRUE(m_source.pairs.empty());
    m_source.comparison = "aligned";
    ASSERT_TRUE(cache().cacheForProject(m_folder, m_window));
    EXPECT_EQ(m_source.pairs, kFirstThreeVersions);
    EXPECT_EQ(platform::stringForKey(*cacheOnDisk(), "comparison", ""), "aligned");
}

// With no version to match, a cache cannot be taken as current, and no stamp is written. Both runs
// therefore compute two files for each of two versions, 4 pairs.
TEST_F(ChangelistCacheTest, WithoutAProgramVersionEveryRefreshStartsOver)
{
    for (int version = 1; version <= 2; ++version)
        addVersion(version);
    for (int run = 0; run < 2; ++run) {
        m_source.pairs.clear();
        ASSERT_TRUE(cache(std::nullopt).cacheForProject(m_folder, m_window));
        EXPECT_EQ(m_source.pairs.size(), 4u);
        EXPECT_FALSE(cacheOnDisk()->contains("version"));
    }
}

// In a full computation version 2 is still compared with version 1, but version 3 finds its
// neighbour too large and is compared with nothing. A later refresh that adds version 3 alone does
// compare it with Film.00002.xml, so the outcome depends on how the cache came about.
TEST_F(ChangelistCacheTest, AnXmlTooLargeToCompareIsOnlyABaseInTheFullComputation)
{
    for (int version = 1; version <= 3; ++version)
        addVersion(version);
    m_source.oversized = {"Film.00002.xml"};
    ASSERT_TRUE(cache().cacheForProject(m_folder, m_window));
    EXPECT_EQ(m_source.pairs, (Strings{"Film.00001.fcp < -", "Film.00001.xml < -", "Film.00002.fcp < Film.00001.xml",
                                       "Film.00002.xml < Film.00001.xml", "Film.00003.fcp < -", "Film.00003.xml < -"}));

    // Back to two versions and no cache, so that version 3 then arrives as the one that is
    // missing; primeCache also clears the pairs of the first half.
    fs::remove(cacheFile());
    fs::remove(m_folder / "Film.00003.fcp");
    fs::remove(m_folder / "Film.00003.xml");
    primeCache();
    addVersion(3);
    ASSERT_TRUE(cache().cacheForProject(m_folder, m_window));
    EXPECT_EQ(m_source.pairs, (Strings{"Film.00003.fcp < Film.00002.xml", "Film.00003.xml < Film.00002.xml"}));
}

TEST_F(ChangelistCacheTest, TheWindowSeesTheProgressOfTheFullComputation)
{
    addVersion(1);
    ASSERT_TRUE(cache().cacheForProject(m_folder, m_window));
    // One version is two files, hence a bar of 2 steps and two increments.
    EXPECT_EQ(m_window.requests, (Strings{"startProgress (wait)", "setDeterminateProgress 2 (wait)",
                                          "incrementProgressBar", "incrementProgressBar", "endProgress"}));
}

TEST_F(ChangelistCacheTest, CancellingInTheWindowLeavesNoCacheAndNoAlert)
{
    for (int version = 1; version <= 3; ++version)
        addVersion(version);
    // The cancel arrives while the second item is being computed and takes effect before a third
    // is asked for, so two of six pairs exist.
    m_source.onCall = [this](size_t call) {
        if (call == 2)
            m_window.cancelled = true;
    };
    EXPECT_FALSE(cache().cacheForProject(m_folder, m_window));
    EXPECT_EQ(m_source.pairs.size(), 2u);
    EXPECT_FALSE(fs::exists(cacheFile()));
    EXPECT_TRUE(std::none_of(m_window.requests.begin(), m_window.requests.end(),
                             [](const std::string& request) { return request.rfind("alert", 0) == 0; }));
}

TEST_F(ChangelistCacheTest, AFailedFullComputationIsReported)
{
    addVersion(1);
    // The exception must not leave cacheForProject: it ends in a log line naming its type, an
    // alert and one report, and the caller gets an empty result.
    m_source.onCall = [](size_t) { throw std::runtime_error("comparison broke"); };

    EXPECT_FALSE(cache().cacheForProject(m_folder, m_window));
    EXPECT_EQ(logCount("Exception in -[AppController changelistForProject:]. std::runtime_error - comparison broke."),
              1u);
    EXPECT_EQ(m_window.requests.back(), "alert Unable to get change data | Please report this bug to Fernwick.");
    ASSERT_EQ(m_window.reports.size(), 1u);
    EXPECT_EQ(m_window.reports[0].backgroundLine, "Unable to get change data. Please report this bug to Fernwick.");
    EXPECT_EQ(m_window.reports[0].where, reelkeep::FailureReport::Where::LogAndConsole);
    EXPECT_FALSE(fs::exists(cacheFile()));
}

TEST_F(ChangelistCacheTest, ACachesFolderThatCannotBeMadeIsReported)
{
    addVersion(1);
    // Makes the Fernwick folder and then a plain file named Reelkeep in it, so creating
    // Reelkeep/Caches has to fail.
    fs::create_directories(cachesFolder().parent_path().parent_path());
    std::ofstream(cachesFolder().parent_path()) << "a file where a folder belongs";

    EXPECT_FALSE(cache().cacheForProject(m_folder, m_window));
    ASSERT_FALSE(m_window.requests.empty());
    EXPECT_EQ(m_window.requests.back().rfind("alert Unable to create cache folder | ", 0), 0u);
    ASSERT_EQ(m_window.reports.size(), 1u);
    // A copy, because the update below adds a report to the same list and could move its elements.
    const reelkeep::FailureReport refreshed = m_window.reports[0];
    EXPECT_EQ(refreshed.backgroundLine, "Unable to create cache folder: " + refreshed.informativeText);
    EXPECT_EQ(refreshed.where, reelkeep::FailureReport::Where::Log);

    // The update of one item says it on the console only.
    cache().updateChangelistForItem(m_folder / "Film.00001.xml", m_window);
    EXPECT_TRUE(m_source.pairs.empty());
    ASSERT_EQ(m_window.reports.size(), 2u);
    EXPECT_EQ(m_window.reports[1].backgroundLine, refreshed.backgroundLine);
    EXPECT_EQ(m_window.reports[1].where, reelkeep::FailureReport::Where::Console);
}

TEST_F(ChangelistCacheTest, UpdatingAnItemRecomputesItAndTheVersionAfterIt)
{
    for (int version = 1; version <= 3; ++version)
        addVersion(version);
    primeCache();
    const PlistDictionary before = *cacheOnDisk();

    cache().updateChangelistForItem(m_folder / "Film.00003.xml", m_window);
    EXPECT_EQ(m_source.pairs, Strings{"Film.00003.xml < Film.00002.xml"});

    m_source.pairs.clear();
    m_source.failing = {"Film.00002.xml"};
    // Version 2 was compared with version 1 and is computed anew; version 3 is not, as its base
    // Film.00002.xml has not changed.
    cache().updateChangelistForItem(m_folder / "Film.00001.xml", m_window);
    EXPECT_EQ(m_source.pairs, (Strings{"Film.00001.xml < -", "Film.00002.xml < Film.00001.xml"}));
    EXPECT_EQ(cacheOnDisk(), before); // same records; one that could not be computed stays
}

TEST_F(ChangelistCacheTest, TheVersionListShowsOneRecordPerVersionNewestFirst)
{
    for (int version = 1; version <= 3; ++version)
        addVersion(version);
    // A version without an XML is listed by its project file, the others by their XML. This gap is
    // also what enables the generate button, and filling it further down disables the button.
    addVersion(4, false);
    QuietProgress background;

    const auto list = cache().populateChangeListForProject(m_folder, background);

    ASSERT_TRUE(list);
    Strings files;
    for (const auto& record : *list)
        files.push_back(platform::lastPathComponent(record.file));
    EXPECT_EQ(files, (Strings{"Film.00004.fcp", "Film.00003.xml", "Film.00002.xml", "Film.00001.xml"}));
    EXPECT_EQ(m_window.requests, (Strings{"spinner on (wait)", "enableGenerateXMLButton (wait)",
                                          "updateVersionArray 4 (wait)", "spinner off"}));
    EXPECT_EQ(m_source.memoForgotten, 1);
    EXPECT_EQ(logCount("Populating changelist for project: " + m_folder.string()), 1u);
    EXPECT_EQ(logCount("Finished populating changelist for project " + m_folder.string() + "."), 1u);

    m_window.requests.clear();
    addVersion(4);
    ASSERT_TRUE(cache().populateChangeListForProject(m_folder, m_window));
    EXPECT_EQ(m_window.requests, (Strings{"spinner on (wait)", "disableGenerateXMLButton (wait)",
                                          "updateVersionArray 4 (wait)", "spinner off"}));
}

TEST_F(ChangelistCacheTest, AVersionListThatCannotBeLoadedIsReported)
{
    addVersion(1);
    m_source.onCall = [](size_t) { throw std::runtime_error("comparison broke"); };

    EXPECT_FALSE(cache().populateChangeListForProject(m_folder, m_window));
    EXPECT_EQ(logCount("Finished populating changelist for project " + m_folder.string() + "."), 1u);
    // The last but one request: the spinner is turned off after the alert, so a failed load does
    // not leave it running.
    EXPECT_EQ(m_window.requests[m_window.requests.size() - 2],
              "alert Unable to load cache | Reelkeep was unable to determine version information.");
    EXPECT_EQ(m_window.requests.back(), "spinner off");
    ASSERT_FALSE(m_window.reports.empty());
    EXPECT_EQ(m_window.reports.back().backgroundLine,
              "Unable to load cache. Reelkeep was unable to determine version information.");
}

TEST_F(ChangelistCacheTest, InvalidatingRemovesEveryCacheFileAndNothingElse)
{
    fs::create_directories(cachesFolder());
    // Caches of other projects go too, while notes.txt, in the same folder but without the
    // .cache.plist ending, must survive.
    for (const char* name : {"Film.fcp.cache.plist", "Other.fcp.cache.plist", "notes.txt"})
        std::ofstream(cachesFolder() / name) << name;
    cache().invalidateAllCaches();
    EXPECT_EQ(logCount("Invalidating all caches..."), 1u);
    Strings left;
    for (const auto& entry : fs::directory_iterator(cachesFolder()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, Strings{"notes.txt"});
}

TEST_F(ChangelistCacheTest, TwoVersionFoldersOfOneNameKeepCachesOfTheirOwn)
{
    const fs::path other = m_home.path() / "Elsewhere" / "Film.fcp";
    fs::create_directories(other);
    addVersion(1);
    std::ofstream(other / (name(1) + ".xml")) << "other";
    std::ofstream(other / (name(2) + ".xml")) << "other";

    const auto mine = cache().cacheForProject(m_folder, m_window);
    // m_folder is cached first, so with a shared file this second refresh would find
    // Film.00001.xml already recorded, with a path in the wrong folder.
    const auto theirs = cache().cacheForProject(other, m_window);

    ASSERT_TRUE(mine && theirs);
    EXPECT_NE(reelkeep::ChangelistCacheFile::pathForProject(other.string()), cacheFile().string());
    EXPECT_FALSE(mine->contains("Film.00002.xml"));
    EXPECT_EQ(platform::stringForKey(*mine->at("Film.00001.xml").asDictionary(), "file", ""),
              (m_folder / "Film.00001.xml").string());
    EXPECT_EQ(platform::stringForKey(*theirs->at("Film.00001.xml").asDictionary(), "file", ""),
              (other / "Film.00001.xml").string());
}

TEST_F(ChangelistCacheTest, ACacheUnderTheOldSharedNameIsTakenOverForItsOwnFilesOnly)
{
    addVersion(1);
    primeCache();
    const PlistDictionary own = *cacheOnDisk();
    fs::remove(cacheFile());
    PlistDictionary legacy = own;
    // A record whose "file" lies in another Film.fcp, so it must not be taken over.
    legacy["Film.00007.xml"] =
        PlistDictionary{{"file", (m_home.path() / "Elsewhere/Film.fcp/Film.00007.xml").string()}};
    const fs::path legacyFile = cachesFolder() / "Film.fcp.cache.plist";
    ASSERT_TRUE(platform::PropertyList::writeFile(legacyFile.string(), legacy));

    // The file under the new name is gone, so the records can come from the old one alone. Its
    // stamps must be honoured as well, or the refresh would start over.
    ASSERT_TRUE(cache().cacheForProject(m_folder, m_window));

    EXPECT_TRUE(m_source.pairs.empty()); // nothing computed again
    EXPECT_EQ(cacheOnDisk(), own);
    EXPECT_TRUE(fs::exists(legacyFile)); // still holds the other folder's record
}

TEST_F(ChangelistCacheTest, AVersionFolderWithALongNameGetsACache)
{
    // The folder name has 244 characters; with ".cache.plist" added it would have 256, one more
    // than the 255 checked below.
    m_folder = m_home.path() / "Versions" / (std::string(240, 'n') + ".fcp");
    fs::create_directories(m_folder);
    std::ofstream(m_folder / (std::string(240, 'n') + ".00001.xml")) << 1;

    ASSERT_TRUE(cache().cacheForProject(m_folder, m_window));

    EXPECT_TRUE(cacheOnDisk());
    EXPECT_LE(cacheFile().filename().string().size(), 255u);
    for (const auto& entry : fs::directory_iterator(cachesFolder()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".tmp.")) << entry.path();
}
