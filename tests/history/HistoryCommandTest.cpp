/*
 * Runs the built reelkeep-history tool on a small version folder and checks its exit status, its
 * two output streams and the files it leaves behind. Each test gets a new home folder from the
 * fixture, so the cache and the log start out absent and a test that needs a filled cache must
 * first run the tool once. Expected values come from a second run, often with --no-cache, from the
 * files on disk or from literal text. The cache file is the state that passes from one run to the
 * next, so the order of runs within a test matters.
 */
#include "DamagedFiles.h"
#include "FadeHistory.h"
#include "TempHome.h"

#include "history/ChangelistCacheFile.h"
#include "TestPaths.h"
#include "CurrentFolder.h"
#include "ToolRun.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/DateDescription.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The arguments are taken by value and moved on, so a test can pass a braced list or a row of a
// table that it goes on using.
ToolResult runHistory(std::vector<std::string> arguments)
{
    return runTool(testpaths::toolsDir() / "reelkeep-history", std::move(arguments));
}

// As the version list shows a record's date.
std::string modificationDate(const fs::path& file)
{
    // The word struct is needed because the function stat hides the type of the same name. The
    // braces zero the fields, so a file that can't be read gives the date of the clock's epoch and
    // a comparison that fails, not a random date.
    struct stat info {};
    ::stat(file.c_str(), &info);
    // Seconds and nanoseconds are added up so that the full time stamp goes through the same
    // formatter as the tool's output. The cast is needed where the system clock ticks more
    // coarsely than a nanosecond, as that conversion loses digits and isn't implicit.
    return platform::dateDescription(std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
                                     std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                         std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

// Splits at line feeds. A line feed at the end adds no empty element, so back() is the last
// printed line: "a\nb\n" gives "a" and "b". An empty line in the middle is kept as an empty
// string, and empty text gives an empty vector, which is why callers check the size before they
// index.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// A version folder of three XML versions made from real exports, and a fourth version whose XML
// was never generated.
class HistoryCommandTest : public ::testing::Test {
protected:
    // The samples are checked before the history is written, since copy_file throws when its
    // source is missing. The folder is named after a project file, Fade.fcp, but it is a
    // directory.
    void SetUp() override
    {
        const fs::path samples = testpaths::xmemlSamplesDir();
        REQUIRE_SAMPLE(samples);
        m_folder = m_home.path() / "Versions" / "Fade.fcp";
        writeFadeHistory(samples, m_folder);
    }

    // Works out the path from the full folder path and doesn't create anything, so tests can also
    // use it to show that no cache exists. value() throws if there is no path, which ends the test
    // with a failure.
    fs::path cacheFile() const { return reelkeep::ChangelistCacheFile::pathForProject(m_folder.string()).value(); }

    TempHome m_home;
    fs::path m_folder;
};

} // namespace

// The folder holds seven files but four versions: an XML file stands for its version where there
// is one, and version 4 falls back to its .fcp file.
TEST_F(HistoryCommandTest, PrintsTheVersionsNewestFirstAndKeepsTheCache)
{
    const ToolResult first = runHistory({m_folder.string()});
    ASSERT_EQ(first.status, 0) << first.errors;

    std::vector<std::string> versions;
    std::vector<std::string> output = lines(first.output);
    // Splits the output into version headings and their change lines. Whatever isn't a heading
    // must be indented by two spaces, so an empty or stray line fails here.
    for (const std::string& line : output) {
        if (line.rfind("Version ", 0) == 0)
            versions.push_back(line);
        else
            EXPECT_EQ(line.rfind("  ", 0), 0u) << line;
    }
    ASSERT_EQ(versions.size(), 4u);
    // The file holds "project 4", nine characters without a line break, hence 9 B.
    EXPECT_EQ(versions[0],
              "Version 00004   " + modificationDate(m_folder / "Fade.00004.fcp") + "   9 B   Fade.00004.fcp");
    EXPECT_EQ(versions[3].rfind("Version 00001   ", 0), 0u) << versions[3];
    EXPECT_TRUE(versions[3].ends_with(" KB   Fade.00001.xml")) << versions[3];
    ASSERT_GE(output.size(), 2u);
    EXPECT_EQ(output[1], "  XML copy 00004 not generated");
    EXPECT_EQ(output.back(), "  (Base version)");

    // The same cache file the window uses, stamped with the bundle's version.
    const auto cache = platform::PropertyList::readFile(cacheFile());
    ASSERT_TRUE(cache && cache->isDictionary());
    const auto info = platform::PropertyList::readFile((testpaths::bundleDir() / "Contents/Info.plist").string());
    ASSERT_TRUE(info && info->isDictionary());
    EXPECT_EQ(cache->find("version")->stringValue(), info->find("CFBundleVersion")->stringValue());
    EXPECT_EQ(cache->find("comparison")->stringValue(), "aligned");
    // Seven records, for four .fcp and three .xml files, and two more keys make 9. Adding a file
    // to the history or a key to the cache changes this number, here and in the test of damaged
    // caches.
    EXPECT_EQ(cache->asDictionary()->size(), 9u); // the records, the version and the comparison

    // A second run with nothing changed must not write the cache at all. Replacing the file
    // through a rename would give a new inode, and writing it in place would change the
    // modification time, so both are compared.
    struct stat before {};
    ASSERT_EQ(stat(cacheFile().c_str(), &before), 0);
    const ToolResult second = runHistory({m_folder.string()});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.output, first.output);
    struct stat after {};
    ASSERT_EQ(stat(cacheFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// The first run caches version 3 as compared with version 2. Once version 2 is gone, version 3
// follows version 1, and a record reused from the cache would still show the old changes. The run
// without a cache gives the answer that the cached run must match.
TEST_F(HistoryCommandTest, AVersionDeletedByHandIsNoLongerTheOneTheNextIsComparedWith)
{
    ASSERT_EQ(runHistory({m_folder.string()}).status, 0);
    // Both files go, because a remaining .fcp would keep version 2 in the list as a project file
    // without XML.
    fs::remove(m_folder / "Fade.00002.xml");
    fs::remove(m_folder / "Fade.00002.fcp");

    const ToolResult cached = runHistory({m_folder.string()});
    ASSERT_EQ(cached.status, 0) << cached.errors;
    const ToolResult fresh = runHistory({"--no-cache", m_folder.string()});
    ASSERT_EQ(fresh.status, 0) << fresh.errors;
    EXPECT_EQ(cached.output, fresh.output);
    // Two outputs that both lost version 3 would be equal as well, so its presence is checked
    // separately.
    EXPECT_NE(cached.output.find("Fade.00003.xml"), std::string::npos) << cached.output;
}

TEST_F(HistoryCommandTest, PrintsTheRecordsAsJson)
{
    const ToolResult result = runHistory({"--json", m_folder.string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    // The test relies on the keys coming in alphabetical order, changelist first and version last,
    // and on the records running from newest to oldest. So the start of the output belongs to
    // version 4 and the closing "}]" to version 1.
    EXPECT_EQ(result.output.rfind("[{\"changelist\":[\"XML copy 00004 not generated\"],\"date\":\"", 0), 0u)
        << result.output;
    EXPECT_NE(result.output.find("\"file\":\"" + (m_folder / "Fade.00001.xml").string() + "\""), std::string::npos);
    EXPECT_NE(result.output.find("\"type\":\"xml\",\"version\":\"00001\"}]"), std::string::npos);
}

TEST_F(HistoryCommandTest, ARelativeFolderIsRecordedByItsFullPath)
{
    // The working folder belongs to the whole test process, so it is put back before the first
    // assertion, which could leave the test early.
    const fs::path previous = fs::current_path();
    fs::current_path(m_folder.parent_path());
    // The slash at the end is part of the case: the recorded path must have neither a relative
    // start nor a doubled slash.
    const ToolResult result = runHistory({"--json", "Fade.fcp/"});
    fs::current_path(previous);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.output.find("\"file\":\"" + (m_folder / "Fade.00004.fcp").string() + "\""), std::string::npos);
    // cacheFile() starts from the full path, so finding the file there shows that the relative
    // spelling leads to the same cache.
    EXPECT_TRUE(fs::exists(cacheFile()));
}

// One command line and what it must give. Output is compared whole unless outputIsPrefix is set,
// which suits long or dated text; rows that leave the flag out get false.
struct HistoryCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string output;
    std::string errors;
    bool outputIsPrefix = false;
};

TEST_F(HistoryCommandTest, ArgumentsTable)
{
    const std::string usage =
        "usage: reelkeep-history [--json] [--no-cache] [--filter KEY[,KEY...]] [--search TEXT] [--picture FOLDER] "
        "PROJECT\n"
        "       reelkeep-history --compare A B PROJECT\n       reelkeep-history --prune --dry-run PROJECT\n"
        "       reelkeep-history --restore N [--to PATH] PROJECT\n"
        "       reelkeep-history --keep N | --unkeep N | --note N TEXT PROJECT\n"
        "Try 'reelkeep-history --help' for more information.\n";
    fs::create_directories(m_home.path() / "Versions/Empty.fcp");
    // Rows name their folders relative to Versions. Error messages repeat the argument as typed,
    // such as Nowhere.fcp, while the message for an empty folder gives the full path.
    const CurrentFolder versions(m_home.path() / "Versions");
    // Status 2 stands for a command line that can't be understood and is followed by the usage
    // text, status 1 for a well-formed one whose path won't do, and 0 for success, which includes
    // an empty folder.
    const std::vector<HistoryCase> cases = {
        {"help",
         {"--help"},
         0,
         "usage: reelkeep-history [--json] [--no-cache] [--filter KEY[,KEY...]] [--search TEXT] [--picture FOLDER] "
         "PROJECT\n"
         "       reelkeep-history --compare A B PROJECT\n       reelkeep-history --prune --dry-run PROJECT\n       "
         "reelkeep-history --restore N [--to PATH] PROJECT\n     "
         "  reelkeep-history --keep N | --unkeep N | "
         "--note N TEXT PROJECT\n\nPrints the versions",
         "",
         true},
        {"version", {"--version"}, 0, versionLine("reelkeep-history"), ""},
        {"no arguments", {}, 2, "", "reelkeep-history: a version folder is needed\n" + usage},
        {"two folders", {"Fade.fcp", "Empty.fcp"}, 2, "", "reelkeep-history: only one folder at a time\n" + usage},
        {"unknown option", {"--all", "Fade.fcp"}, 2, "", "reelkeep-history: unknown option '--all'\n" + usage},
        {"missing folder", {"Nowhere.fcp"}, 1, "", "reelkeep-history: Nowhere.fcp: No such file or directory\n"},
        {"a file",
         {"Fade.fcp/Fade.00001.xml"},
         1,
         "",
         "reelkeep-history: Fade.fcp/Fade.00001.xml: is not a watched project; give a watched project's file or file "
         "name, or a project's version folder\n"},
        {"an empty folder",
         {"Empty.fcp"},
         0,
         "No versions in " + (m_home.path() / "Versions/Empty.fcp").string() +
             " (versions are files named like Film.00001.fcp and Film.00001.xml)\n",
         ""},
        {"an empty folder as JSON", {"--json", "Empty.fcp"}, 0, "[]\n", ""},
        {"the storage folder",
         {"."},
         1,
         "",
         "reelkeep-history: .: holds folders, not versions; give one project's version folder, such as " +
             (m_home.path() / "Versions/Empty.fcp").string() + "\n"},
        {"a real folder", {"Fade.fcp"}, 0, "Version 00004   ", "", true},
        {"a real folder without cache", {"--no-cache", "Fade.fcp"}, 0, "Version 00004   ", "", true},
    };
    for (const HistoryCase& row : cases) {
        SCOPED_TRACE(row.name);
        const ToolResult result = runHistory(row.arguments);
        expectToolResult(result, row.status, row.output, row.errors, row.outputIsPrefix);
    }
}

// Each part is looked for on its own, so the help text can be reworded and wrapped as long as
// these pieces stay unbroken.
TEST_F(HistoryCommandTest, HelpSaysWhereTheCacheAndTheLogAreWritten)
{
    const std::string help = runHistory({"--help"}).output;
    for (const char* part : {"--no-cache", "Exit status:", "~/Library/Application Support/Fernwick/Reelkeep/Caches/",
                             "~/Library/Logs/Fernwick/reelkeep-history.1.log"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

// The uncached run has to come first: the later run writes the cache file, after which its absence
// could no longer be shown.
TEST_F(HistoryCommandTest, NoCacheListsTheSameVersionsAndWritesNoCache)
{
    const ToolResult uncached = runHistory({"--no-cache", m_folder.string()});
    ASSERT_EQ(uncached.status, 0) << uncached.errors;
    EXPECT_FALSE(fs::exists(cacheFile()));

    const ToolResult cached = runHistory({m_folder.string()});
    ASSERT_EQ(cached.status, 0) << cached.errors;
    EXPECT_EQ(uncached.output, cached.output);
    EXPECT_TRUE(fs::exists(cacheFile()));
}

TEST_F(HistoryCommandTest, AFileOutsideTheVersionNamingIsListedAsSuch)
{
    // The name has no version number, and the content is a byte copy of version 3, the newest XML
    // in the folder. So it is listed ahead of version 4, with version 3's size and no change.
    fs::copy_file(m_folder / "Fade.00003.xml", m_folder / "notes.xml");
    const ToolResult result = runHistory({m_folder.string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> output = lines(result.output);
    ASSERT_GE(output.size(), 2u);
    EXPECT_EQ(output[0],
              "Not a numbered version   " + modificationDate(m_folder / "notes.xml") + "   " + "16.42 KB   notes.xml");
    EXPECT_EQ(output[1], "  No change");
}

// A name can hold any byte but "/": a line break in one must not make a line of its own.
TEST_F(HistoryCommandTest, ControlCharactersInNamesAreEscapedOnTheirLine)
{
    // Printed raw, this name would start a false "Version 00009" line and send the terminal an
    // escape sequence. The tool must print \n, \t and \x1B as visible characters. In the literal
    // the hex escape ends at "[", which is no hex digit.
    fs::copy_file(m_folder / "Fade.00003.xml", m_folder / "notes\nVersion 00009\t\x1b[2J.xml");
    const ToolResult listed = runHistory({m_folder.string()});
    ASSERT_EQ(listed.status, 0) << listed.errors;
    const std::vector<std::string> output = lines(listed.output);
    ASSERT_GE(output.size(), 1u);
    EXPECT_TRUE(output[0].starts_with("Not a numbered version   ")) << output[0];
    EXPECT_TRUE(output[0].ends_with(" KB   notes\\nVersion 00009\\t\\x1B[2J.xml")) << output[0];

    // The message for an empty folder prints a path through another branch than the list does, so
    // a folder name with line breaks is tried there too.
    const fs::path empty = m_home.path() / "Versions/Empty\r\n.fcp";
    fs::create_directories(empty);
    const ToolResult none = runHistory({empty.string()});
    EXPECT_EQ(none.status, 0) << none.errors;
    EXPECT_EQ(none.output, "No versions in " + (m_home.path() / "Versions").string() +
                               "/Empty\\r\\n.fcp (versions are files named like Film.00001.fcp and Film.00001.xml)\n");
}

// Failing to make the cache folder ends the run with status 1 and no list. That differs from a
// cache file that can't be written, which is logged while the list is still printed, as the next
// test shows.
TEST_F(HistoryCommandTest, ACacheFolderThatCannotBeMadeIsNamedWithTheReason)
{
    // No caches folder can be made where a file stands in its way.
    fs::create_directories(m_home.path() / "Library/Application Support/Fernwick");
    std::ofstream(m_home.path() / "Library/Application Support/Fernwick/Reelkeep") << "in the way";
    const ToolResult failed = runHistory({m_folder.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.output.empty());
    EXPECT_EQ(failed.errors, "reelkeep-history: Unable to create cache folder: Could not create the folder " +
                                 (m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Caches").string() +
                                 ": Not a directory\n");

    // Without a cache nothing stands in the way.
    EXPECT_EQ(runHistory({"--no-cache", m_folder.string()}).status, 0);
}

// Puts each kind of damage in place of a good cache and expects the same list as before, a line in
// the log and a cache built anew. The good content is read first because the damaged files are
// made from it.
TEST_F(HistoryCommandTest, ADamagedCacheCountsAsAbsentAndIsRebuilt)
{
    const ToolResult good = runHistory({m_folder.string()});
    ASSERT_EQ(good.status, 0) << good.errors;
    std::string goodCache;
    ASSERT_TRUE(platform::readWholeFile(cacheFile().string(), goodCache));
    const fs::path log = m_home.path() / "Library/Logs/Fernwick/reelkeep-history.1.log";
    for (damaged::Kind kind : damaged::allKinds()) {
        // The round for Kind::Folder leaves a directory at this path, which remove() could not
        // delete if it had content; remove_all copes with a file, a directory or nothing.
        fs::remove_all(cacheFile());
        damaged::write(kind, cacheFile(), goodCache);
        const ToolResult result = runHistory({m_folder.string()});
        EXPECT_EQ(result.status, 0) << damaged::name(kind) << ": " << result.errors;
        EXPECT_EQ(result.output, good.output) << damaged::name(kind);
        std::string logText;
        platform::readWholeFile(log.string(), logText);
        EXPECT_NE(logText.find(" - Cache version does not match application version. Resetting cache...\n"),
                  std::string::npos)
            << damaged::name(kind);
        // A directory in the file's place can't be replaced by the new cache. The run still
        // succeeds, the directory stays and the log names the file.
        if (kind == damaged::Kind::Folder) {
            EXPECT_NE(logText.find(" - Unable to write cache file " + cacheFile().string() + ": "), std::string::npos);
            EXPECT_TRUE(fs::is_directory(cacheFile()));
        } else {
            const auto rebuilt = platform::PropertyList::readFile(cacheFile());
            // The records, the version and the comparison.
            EXPECT_TRUE(rebuilt && rebuilt->isDictionary() && rebuilt->asDictionary()->size() == 9u)
                << damaged::name(kind);
        }
    }
}

namespace {

// One picture per XML version that changed, named after it; the base version and the project
// file without an XML copy have none.
TEST_F(HistoryCommandTest, PicturesAreWrittenForTheChangedXMLVersions)
{
    const fs::path pictures = m_home.path() / "Pictures";
    // The note about the pictures goes to the error stream even though the run succeeds, so the
    // list on standard output stays clear of it.
    const ToolResult result = runHistory({"--no-cache", "--picture", pictures.string(), m_folder.string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "reelkeep-history: 2 pictures written to " + pictures.string() + "\n");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(pictures))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order, so the names are sorted before they
    // are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Fade.00002.svg", "Fade.00003.svg"}));
}

} // namespace
