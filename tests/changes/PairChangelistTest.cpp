/*
 * Checks how a version file is compared with its predecessor, from reading both to the record kept
 * for the cache. The fixture joins a PairChangelist to a recording window, a recording progress
 * and a memo of the last document, inside a temporary home. Tests write version files, ask for a
 * record and compare its changelist, the log or the window's calls. The memo lives as long as the
 * test, so the order of comparisons within one test matters. A second suite runs failing files
 * through the same fixture, and the last test uses the memo alone.
 */
#include "ComparisonHarness.h"
#include "TempHome.h"

#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "platform/files/FinderInfo.h"
#include "platform/codes/FourCharCode.h"
#include "support/FWLog.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace changestest {
namespace {

namespace fs = std::filesystem;
using platform::PlistArray;
using platform::PlistDictionary;

// 80 × 1024 × 1024 bytes. An XML file of exactly this size is skipped; one byte less is compared.
constexpr std::uint64_t kSizeLimit = 83'886'080;
// Belongs to an in point moved from frame 25 to frame 50: at 25 frames a second that is one
// second.
const std::string kInPointLine25 = "In Point of clip Interview changed from 01:00:01:00 to 01:00:02:00 (+25)";

// Records the window requests in order; "(waited)" marks one whose caller waited on the main thread.
class RecordingWindowBridge final : public reelkeep::LoggingWindowBridge {
public:
    std::vector<std::string> calls;

    // True just while work runs whose caller asked to wait, so code called from inside that work
    // can read how it was started.
    bool waited = false;

    // Runs the work at once on the calling thread, so its calls are recorded before this returns
    // and the tests need no event loop.
    void performOnMainThread(std::function<void()> work, bool wait) override
    {
        waited = wait;
        work();
        waited = false;
    }
    int showAlert(const reelkeep::AlertRequest& request) override
    {
        // Recorded in the same form as in reportFailure, so expectations do not depend on which of
        // the two ways an alert took.
        calls.push_back("alert " + request.messageText + " | " + request.informativeText);
        return 1;
    }
    // As the window tells it: the sheet.
    void reportFailure(const reelkeep::FailureReport& report) override
    {
        calls.push_back("alert " + report.messageText + " | " + report.informativeText);
    }
};

// The comparison's progress, recording its end beside the window's calls.
class RecordingProgress final : public reelkeep::QuietProgress {
public:
    explicit RecordingProgress(RecordingWindowBridge& window) : m_window(window) {}
    // Reads the flag at the moment of the call: "(waited)" appears only if the progress is ended
    // from within work passed to performOnMainThread with wait set.
    void endProgress() override { m_window.calls.push_back(m_window.waited ? "endProgress (waited)" : "endProgress"); }

private:
    // Held by reference, so the window must outlive the progress.
    RecordingWindowBridge& m_window;
};

// The cut with the in point of its first clip at the given frame.
std::string cutWithInPoint(int frame)
{
    std::string xml = fixtureText("comparison/cut.xml");
    // Has to occur in the fixture: with no match, find returns npos and replace throws
    // std::out_of_range. The first match is the one changed, and frame 25 leaves the text as it
    // was.
    const std::string original = "<in>25</in>";
    xml.replace(xml.find(original), original.size(), "<in>" + std::to_string(frame) + "</in>");
    return xml;
}

platform::PlistDate modificationDate(const fs::path& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    using namespace std::chrono;
    // Seconds and nanoseconds are added first and then cut to the resolution of the system clock,
    // which may be coarser than nanoseconds.
    return platform::PlistDate(
        duration_cast<system_clock::duration>(seconds(info.st_mtim.tv_sec) + nanoseconds(info.st_mtim.tv_nsec)));
}

class PairChangelistTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_folder); }

    fs::path write(const std::string& name, const std::string& contents)
    {
        const fs::path path = m_folder / name;
        // Binary mode keeps the byte count equal to the string's length, which the size checks
        // need. The temporary stream closes at the end of the statement, so the file is complete
        // before it is read.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    // A file of the size: the contents followed by comments, which the comparison does not see, and
    // blanks to make up the last bytes.
    fs::path writePadded(const std::string& name, const std::string& contents, std::uint64_t size)
    {
        // 1010 bytes long. Comments and blanks are allowed after the root element, so the padded
        // file stays well-formed.
        const std::string comment = "<!-- " + std::string(1000, 'x') + " -->\n";
        std::string padded = contents;
        // Avoids repeated reallocation while the text grows to as much as 80 MB.
        padded.reserve(size);
        // Stops when another whole comment would pass the size, which leaves fewer than 1010 bytes
        // to fill with blanks.
        while (padded.size() + comment.size() <= size)
            padded += comment;
        // Would cut the text if the contents were longer than the size, so callers must ask for at
        // least the length of the contents.
        padded.resize(size, ' ');
        return write(name, padded);
    }
    // Growing an empty file fills it with zero bytes. That is quick but no XML, so it suits files
    // whose contents are not parsed.
    fs::path sized(const std::string& name, std::uint64_t size)
    {
        const fs::path path = write(name, "");
        fs::resize_file(path, size);
        return path;
    }

    // The record as the cache file stores it.
    std::optional<PlistDictionary> record(const fs::path& file, const std::optional<fs::path>& oldFile = std::nullopt)
    {
        const std::optional<reelkeep::VersionRecord> result = m_changelists.changelistForFile(
            file.string(), oldFile ? std::optional<std::string>(oldFile->string()) : std::nullopt, m_progress);
        return result ? std::optional<PlistDictionary>(result->toPlist()) : std::nullopt;
    }
    // The changelist of the record, or "no record".
    PlistArray changelist(const fs::path& file, const std::optional<fs::path>& oldFile = std::nullopt)
    {
        const std::optional<PlistDictionary> result = record(file, oldFile);
        // The two substitute texts let a comparison of arrays fail with a readable difference
        // rather than on a null pointer.
        if (!result)
            return {"no record"};
        const platform::PlistValue* lines = platform::valueForKey(*result, "changelist");
        return lines && lines->asArray() ? *lines->asArray() : PlistArray{"no changelist"};
    }

    // Members are built in the order of declaration, and later ones use earlier ones: the folder
    // needs the home, the progress needs the window, and the changelists need window and memo.
    // Moving one up could hand out an object not yet built.
    TempHome m_home;
    fs::path m_folder = m_home.path() / "Versions" / "Film.fcp";
    RecordingWindowBridge m_window;
    RecordingProgress m_progress{m_window};
    reelkeep::LastDocumentMemo m_memo;
    reelkeep::PairChangelist m_changelists{m_window, m_memo};
};

// The method is asked for before every comparison, so that a changed setting counts at once.
TEST_F(PairChangelistTest, eachComparisonRunsTheMethodTheSourceNamesThen)
{
    const std::string cut = fixtureText("comparison/cut.xml");
    const fs::path older = write("Film.00001.xml", cut);
    // The clip's id renumbered: the designed walk takes it for removed.
    std::string renumbered = cut;
    // The closing quote in the search text keeps a longer id such as clipitem-20 from matching.
    // Search and replacement text are both 11 characters.
    renumbered.replace(renumbered.find("clipitem-2\""), 11, "clipitem-9\"");
    const fs::path newer = write("Film.00002.xml", renumbered);

    // With no source set, the aligned method is used.
    EXPECT_EQ(m_changelists.comparisonInUse(), "aligned");
    EXPECT_EQ(changelist(newer, older), PlistArray{"No notable changes"});

    reelkeep::ComparisonMethod method = reelkeep::ComparisonMethod::Designed;
    // The lambda holds a reference to the local variable, so the assignment further down changes
    // the answer without setting the source again. The variable must exist as long as comparisons
    // are made.
    m_changelists.setComparisonMethodSource([&method] { return method; });
    EXPECT_EQ(m_changelists.comparisonInUse(), "designed");
    EXPECT_EQ(changelist(newer, older), PlistArray{"Clip Cutaway removed"});
    method = reelkeep::ComparisonMethod::Aligned;
    EXPECT_EQ(changelist(newer, older), PlistArray{"No notable changes"});
}

TEST_F(PairChangelistTest, projectFileRecordSaysWhetherItChanged)
{
    // Both files hold the same 14 bytes, which gives "No change" and the size "14 B".
    const fs::path older = write("Film.00006.fcp", "project data 6");
    const fs::path same = write("Film.00007.fcp", "project data 6");
    // Also 14 bytes long and different in the last character alone, so equal sizes are not enough
    // to call a project file unchanged.
    const fs::path changed = write("Film.00008.fcp", "project data 8");

    const PlistDictionary expected{
        {"changelist", PlistArray{"No change"}},
        {"version", "00007"},
        {"date", modificationDate(same)},
        {"size", "14 B"},
        {"file", same.string()},
        {"type", "fcp"},
    };
    EXPECT_EQ(record(same, older), expected);
    EXPECT_EQ(changelist(changed, older), PlistArray{"XML copy 00008 not generated"});
    // Without an older file there is nothing to match, so the answer is the same as for a changed
    // project file.
    EXPECT_EQ(changelist(changed), PlistArray{"XML copy 00008 not generated"});
}

TEST_F(PairChangelistTest, aFileOfTypeFCPFIsAProjectFileWhateverItsExtension)
{
    const fs::path project = write("Film.00009.project", "project data");
    platform::FinderInfo info;
    // The type code is stored beside the contents, so the file is known as a project although its
    // extension is not fcp.
    info.setTypeCode(platform::fourCharCode("FCPF"));
    // Where the code cannot be stored the test has nothing to check, so it is skipped rather than
    // failed.
    if (!info.write(project.string()))
        GTEST_SKIP() << "this file system keeps no extended attributes";
    const fs::path xml = write("Film.00010.xml", cutWithInPoint(25));
    write("Film.00010.other", "not a version");

    EXPECT_EQ(changelist(project), PlistArray{"XML copy 00009 not generated"});
    EXPECT_EQ(changelist(xml, project), PlistArray{"(Base version)"});
    // Neither its extension nor a type code marks this file as a version, so there is no record at
    // all.
    EXPECT_EQ(record(m_folder / "Film.00010.other", xml), std::nullopt);
}

TEST_F(PairChangelistTest, theFirstXMLAndAnXMLAfterAProjectFileAreBaseVersions)
{
    const fs::path project = write("Film.00001.fcp", "project data");
    // Padded to 8 × 1024 bytes so that the expected size reads "8.00 KB".
    const fs::path xml = writePadded("Film.00001.xml", cutWithInPoint(25), 8192);

    const PlistDictionary expected{
        {"changelist", PlistArray{"(Base version)"}},
        {"version", "00001"},
        {"date", modificationDate(xml)},
        {"size", "8.00 KB"},
        {"file", xml.string()},
        {"type", "xml"},
    };
    EXPECT_EQ(record(xml), expected);
    EXPECT_EQ(record(xml, project), expected);
    // An empty path counts as no older file.
    EXPECT_EQ(changelist(xml, fs::path("")), PlistArray{"(Base version)"});
}

TEST_F(PairChangelistTest, sizesAreWrittenInTheirUnit)
{
    // Values on both sides of each change of unit. 1,048,575 bytes is one short of a megabyte, so
    // it is still written in KB, where two decimals round it up to 1024.00.
    const std::pair<std::uint64_t, std::string> sizes[] = {
        {1023, "1023 B"},       {1024, "1.00 KB"},        {1'048'575, "1024.00 KB"},
        {1'048'576, "1.00 MB"}, {kSizeLimit, "80.00 MB"},
    };
    for (const auto& [size, text] : sizes) {
        // Writes to the same path in each round. Project files are used because the zero bytes
        // need not be parsed.
        const std::optional<PlistDictionary> result = record(sized("Film.00001.fcp", size));
        ASSERT_TRUE(result);
        EXPECT_EQ(platform::stringForKey(*result, "size", ""), text) << size;
    }
}

TEST_F(PairChangelistTest, anXMLOf80MBIsNotComparedAndOneByteLessIs)
{
    const fs::path older = write("Film.00001.xml", cutWithInPoint(25));
    // Filled with zero bytes, which would fail as XML, so getting a record shows that the guard
    // acts before parsing.
    const fs::path tooLarge = sized("Film.00002.xml", kSizeLimit);

    const std::optional<PlistDictionary> skipped = record(tooLarge, older);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(platform::valueForKey(*skipped, "changelist")->asArray()->front(),
              "Project file size exceeds 80 MB and will not be processed. To reduce file sizes, go to the Projects tab "
              "and change Backup from \"Entire Project\" to a specific sequence.");
    EXPECT_EQ(*platform::valueForKey(*skipped, "noProcess"), platform::PlistValue(true));
    EXPECT_EQ(platform::stringForKey(*skipped, "type", ""), "xml");

    // Real XML this time, with the in point moved by 25 frames, so that one change is found.
    const fs::path justBelow = writePadded("Film.00003.xml", cutWithInPoint(50), kSizeLimit - 1);
    const std::optional<PlistDictionary> compared = record(justBelow, older);
    ASSERT_TRUE(compared);
    EXPECT_EQ(*platform::valueForKey(*compared, "changelist"), platform::PlistValue(PlistArray{kInPointLine25}));
    // For a compared file the key is absent, not present with the value false.
    EXPECT_EQ(platform::valueForKey(*compared, "noProcess"), nullptr);
}

TEST_F(PairChangelistTest, consecutiveVersionsParseEachFileOnce)
{
    const fs::path v2 = write("Film.00002.xml", cutWithInPoint(25));
    const fs::path v3 = write("Film.00003.xml", cutWithInPoint(50));
    const fs::path v4 = write("Film.00004.xml", cutWithInPoint(75));

    // After a comparison the newer document is remembered, so that it can serve as the older side
    // of the next one.
    EXPECT_EQ(changelist(v3, v2), PlistArray{kInPointLine25});
    // Version 3 is now only in the memo: the next comparison must find it there.
    fs::remove(v3);
    EXPECT_EQ(changelist(v4, v3),
              PlistArray{"In Point of clip Interview changed from 01:00:02:00 to 01:00:03:00 (+25)"});
    // The memo holds version 4 now, and is used for no other path.
    EXPECT_EQ(changelist(v4, v2),
              PlistArray{"In Point of clip Interview changed from 01:00:01:00 to 01:00:03:00 (+50)"});

    m_changelists.forgetLastDocument();
    // The same pair worked before while version 3 was in memory. Now its file is gone and the memo
    // is empty, so no record results.
    EXPECT_EQ(changelist(v4, v3), PlistArray{"no record"});
}

TEST_F(PairChangelistTest, afterASizeGuardSkipTheSkippedVersionIsReadAfresh)
{
    const fs::path v2 = write("Film.00002.xml", cutWithInPoint(25));
    const fs::path v3 = write("Film.00003.xml", cutWithInPoint(50));
    // At the limit, so it is skipped as the newer file. As the older file in the last comparison
    // it is read all the same, as the guard looks at the newer one.
    const fs::path v4 = writePadded("Film.00004.xml", cutWithInPoint(75), kSizeLimit);
    const fs::path v5 = write("Film.00005.xml", cutWithInPoint(75));

    EXPECT_EQ(changelist(v3, v2), PlistArray{kInPointLine25});
    EXPECT_EQ(platform::valueForKey(*record(v4, v3), "noProcess")->boolValue(), true);
    // Against version 4 as it stands on disk, not the remembered version 3.
    EXPECT_EQ(changelist(v5, v4), PlistArray{"No change"});
}

TEST_F(PairChangelistTest, everyStepIsLogged)
{
    const fs::path v1 = write("Film.00001.xml", cutWithInPoint(25));
    const fs::path v2 = write("Film.00002.xml", cutWithInPoint(50));
    // Never written, so that loading it as the older file fails.
    const fs::path missing = m_folder / "Film.00000.xml";

    EXPECT_EQ(changelist(v2, v1), PlistArray{kInPointLine25});
    EXPECT_EQ(changelist(v2, missing), PlistArray{"no record"});
    const std::string log = logContents();
    // The missing file leaves two entries: one for its attributes, one for its contents.
    for (const std::string& line : {
             "Getting changelist for file " + v2.string() + " with old file " + v1.string(),
             "Project file size is " + std::to_string(fs::file_size(v2)) + " bytes",
             std::string("Getting changelist from XML doc..."),
             "Unable to get attributes for file " + missing.string() + ": No such file or directory",
             "Unable to load prev data: " + missing.string() + ": No such file or directory",
         }) {
        // The leading dash and the newline tie the match to the end of a log entry, so text
        // running on after the message would not pass.
        EXPECT_NE(log.find(" - " + line + "\n"), std::string::npos) << line;
    }
}

struct FailureCase {
    std::string description;
    // Contents of the file; nullopt means that it is not written at all.
    std::optional<std::string> newer;
    std::optional<std::string> older;
    std::string logLine;
    std::vector<std::string> windowCalls;
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.description; }

// PairChangelistTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class PairChangelistFailures : public PairChangelistTest, public testing::WithParamInterface<FailureCase> {};

// "%@" in the expectations stands for the path of the file that failed.
TEST_P(PairChangelistFailures, leaveTheVersionWithoutARecord)
{
    const FailureCase& failure = GetParam();
    const fs::path older = m_folder / "Film.00001.xml";
    const fs::path newer = m_folder / "Film.00002.xml";
    if (failure.older)
        write(older.filename(), *failure.older);
    if (failure.newer)
        write(newer.filename(), *failure.newer);
    std::vector<std::string> observed;
    std::vector<std::string> failedPaths;
    // Captures the local vectors by reference, so it may be called only while this test body runs.
    m_changelists.setFailureObserver([&](const reelkeep::ChangelistFailure& failed) {
        observed.push_back(failed.failure.text());
        failedPaths.push_back(failed.failure.path);
    });
    // In the rows with a placeholder one file is missing, so if the newer contents are given the
    // failed file must be the older one. Texts without the placeholder come back unchanged.
    auto withPath = [&](std::string text) {
        if (const size_t at = text.find("%@"); at != std::string::npos)
            text.replace(at, 2, (failure.newer ? older : newer).string());
        return text;
    };

    EXPECT_EQ(record(newer, older), std::nullopt);
    EXPECT_EQ(observed, std::vector<std::string>{withPath(failure.logLine)});
    // The description is more than a label here: rows about the older file must begin with
    // "older".
    const fs::path& failedFile = failure.description.starts_with("older") ? older : newer;
    EXPECT_EQ(failedPaths, std::vector<std::string>{failedFile.string()});
    // The progress ends first; a failure of the newer file is reported to the user as well.
    std::vector<std::string> expectedCalls;
    for (const std::string& call : failure.windowCalls)
        expectedCalls.push_back(withPath(call));
    EXPECT_EQ(m_window.calls, expectedCalls);
    EXPECT_NE(logContents().find(" - " + withPath(failure.logLine) + "\n"), std::string::npos);
}

// Defined before the table, whose rows join it to their texts. The rows also call cutWithInPoint,
// so the fixture is read during static initialisation, before any test starts.
const std::string kMissing = "%@: No such file or directory";

// clang-format off
const FailureCase kFailures[] = {
    {"newer file missing", std::nullopt, cutWithInPoint(25), "Unable to load data: " + kMissing,
     {"endProgress (waited)", "alert Unable to load data | " + kMissing}},
    {"newer file malformed", "<xmeml><sequence>", cutWithInPoint(25), "Unable to load XML document",
     {"endProgress (waited)", "alert Unable to XML document | The file may be corrupt."}},
    {"older file missing", cutWithInPoint(50), std::nullopt, "Unable to load prev data: " + kMissing,
     {"endProgress (waited)"}},
    {"older file malformed", cutWithInPoint(50), "<xmeml><sequence>", "Unable to load prev XML document",
     {"endProgress (waited)"}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(PairChangelist, PairChangelistFailures, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             // "newer file missing" becomes newer_file_missing; the descriptions
                             // must stay distinct after this change.
                             std::string name;
                             for (char c : info.param.description)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST_F(PairChangelistTest, aCancelledComparisonLeavesTheVersionWithoutARecord)
{
    const fs::path v1 = write("Film.00001.xml", cutWithInPoint(25));
    const fs::path v2 = write("Film.00002.xml", cutWithInPoint(50));
    // Cancelled before the comparison starts, with two files that would otherwise give an in point
    // line.
    m_progress.cancel();

    EXPECT_EQ(record(v2, v1), std::nullopt);
    // The progress is ended, but no alert follows, unlike when the newer file cannot be loaded.
    EXPECT_EQ(m_window.calls, std::vector<std::string>{"endProgress (waited)"});
    EXPECT_NE(logContents().find(" - Unable to create change list\n"), std::string::npos);
}

TEST(LastDocumentMemo, isUsedOnlyForThePathItCarriesAndWhileItHoldsADocument)
{
    reelkeep::LastDocumentMemo memo;
    auto document = std::make_shared<const platform::XmlDocument>(parsed("<xmeml/>"));
    // One empty list serves both list fields, since this test looks at the document alone.
    auto lists = std::make_shared<const reelkeep::IndexedStringList>();
    memo.replace("/v/Film.00003.xml", {document, lists, lists});

    EXPECT_EQ(memo.entryForPath("/v/Film.00002.xml"), std::nullopt);
    // Stops the test if there is no entry; the lines below dereference the result.
    ASSERT_TRUE(memo.entryForPath("/v/Film.00003.xml"));
    EXPECT_EQ(memo.entryForPath("/v/Film.00003.xml")->document, document);

    // A copy of the entry, whose shared pointer keeps the document alive after the memo lets go of
    // it.
    const reelkeep::LastDocumentMemo::Entry inUse = *memo.entryForPath("/v/Film.00003.xml");
    memo.forgetDocument();
    // The path still matches, but an entry without a document must not be offered.
    EXPECT_EQ(memo.entryForPath("/v/Film.00003.xml"), std::nullopt);
    // A comparison that took the document before it was forgotten can still read it.
    EXPECT_EQ(inUse.document->rootElement().name(), "xmeml");
}

} // namespace
} // namespace changestest
