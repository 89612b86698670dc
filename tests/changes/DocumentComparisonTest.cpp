#include "ComparisonHarness.h"

#include "support/FWLog.h"

#include <fstream>
#include <sstream>

namespace changestest {
namespace {

// Every line the comparison logs goes to a log of its own in the throwaway home.
class ChangesLog : public testing::Environment {
public:
    void SetUp() override
    {
        reelkeep::FWLog::createNewLog(std::string("ReelkeepChangesTests"));
        // Taken after createNewLog, so that the path kept is the one in use once the new log has
        // been started.
        changesLogPath() = reelkeep::FWLog::sharedController().currentLogPath();
    }
};
// GoogleTest takes ownership of the environment, so it must not be deleted here. The constant
// exists to make the registration run during static initialisation, before RUN_ALL_TESTS, which
// calls SetUp ahead of the first test.
const testing::Environment* const kChangesLog = testing::AddGlobalTestEnvironment(new ChangesLog);

// Times in the expected lines follow from frame numbers: the cut starts at 01:00:00:00 and runs at
// 25 frames a second. A start of 300 is 300 / 25 = 12 seconds and reads 01:00:12:00; an in point
// of 60 is 2 seconds and 10 frames and reads 01:00:02:10.
const std::string kCut = "comparison/cut.xml";
// Holds whole-project content with more than one sequence, among them sequence-2, named Trailer.
// Comparing it with the cut in either direction gives a single "Backup ..." line instead of a list
// of edits.
const std::string kProject = "comparison/project.xml";
// Rows append to this path: "/in" reaches a direct child of the clip, while "//effect/name"
// reaches an effect at any depth below it.
const std::string kInterview = "//clipitem[@id='clipitem-1']";
// The path selects by id, so it stops matching once that attribute is edited. Rows that renumber
// this clip therefore list its id edit after their other edits to it.
const std::string kCutaway = "//clipitem[@id='clipitem-2']";

// Adds nothing to the base: it exists to give the tables one suite to be instantiated under.
class DocumentComparisonTable : public testing::TestWithParam<ComparisonCase> {};

// Whole lists are compared, so a missing, extra or reordered line fails the case. That is how a
// row can tell a repeated line that is listed once from one that is listed twice.
TEST_P(DocumentComparisonTable, givesTheChangelistOfTheNewerVersion)
{
    const ComparisonCase& change = GetParam();
    // The two documents are parsed once per row and shared by both methods, so a comparison has to
    // leave them as it found them for the second run to mean anything.
    const platform::XmlDocument older = document(change.older);
    const platform::XmlDocument newer = document(change.newer);
    for (const reelkeep::ComparisonMethod method : kBothMethods) {
        // A new runner for each method keeps state of the first run out of the second.
        ComparisonRunner runner(method);
        // The older version comes first here, whereas changeListForXMLDoc takes the newer one
        // first. The method name is printed on failure, since both runs share one test name.
        EXPECT_EQ(runner.compare(older, newer), change.expectedFrom(method)) << comparisonMethodName(method);
    }
}

// clang-format off
const ComparisonCase kSpecialResults[] = {
    {"identical documents", {kCut}, {kCut}, {"No change"}},
    {"an attribute the walk does not read", {kCut}, {kCut, {attributeOf("/xmeml", "version", "4")}},
     {"No notable changes"}},
    {"whole project after a sequence", {kCut}, {kProject}, {"Backup type changed to Project"}},
    {"sequence after the whole project", {kProject}, {kCut}, {"Backup sequence changed to Main"}},
    // The aligned comparison takes a sequence without a UUID for the same one when its name is.
    {"sequences without UUIDs", {"<xmeml version='5'><sequence><name>Main</name><duration>300</duration></sequence></xmeml>"},
     {"<xmeml version='4'><sequence><name>Main</name><duration>300</duration></sequence></xmeml>"},
     {"Backup sequence changed to Main"}, Lines{"No notable changes"}},
    {"sequences without UUIDs of another name", {"<xmeml><sequence><name>Main</name></sequence></xmeml>"},
     {"<xmeml><sequence><name>Other</name></sequence></xmeml>"}, {"Backup sequence changed to Other"}},
    {"sequences without UUIDs of the same id",
     {"<xmeml><sequence id='s'><name>Main</name><duration>300</duration></sequence></xmeml>"},
     {"<xmeml><sequence id='s'><name>Main v2</name><duration>300</duration></sequence></xmeml>"},
     {"Backup sequence changed to Main v2"},
     Lines{"Main sequence name changed to Main v2"}},
    {"another sequence", {kCut},
     {kCut, {textOf("/xmeml/sequence/uuid", "SEQUENCE-OTHER"), textOf("/xmeml/sequence/name", "Other")}},
     {"Backup sequence changed to Other"}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(SpecialResults, DocumentComparisonTable, testing::ValuesIn(kSpecialResults),
                         comparisonCaseName);

// clang-format off
const ComparisonCase kChangedLeaves[] = {
    {"moved in point", {kCut}, {kCut, {textOf(kInterview + "/in", "50")}},
     {"In Point of clip Interview changed from 01:00:01:00 to 01:00:02:00 (+25)"}},
    {"the same line twice in a row is listed once",
     {kCut, {textOf(kCutaway + "/name", "Interview")}},
     {kCut, {textOf(kCutaway + "/name", "Interview"), textOf(kInterview + "/enabled", "FALSE"),
             textOf(kCutaway + "/enabled", "FALSE")}},
     {"Clip Interview disabled"}},
    {"the same line with another between is listed twice",
     {kCut, {textOf(kCutaway + "/name", "Interview")}},
     {kCut, {textOf(kCutaway + "/name", "Interview"), textOf(kInterview + "/enabled", "FALSE"),
             textOf(kCutaway + "/in", "60"), textOf(kCutaway + "/enabled", "FALSE")}},
     {"Clip Interview disabled", "In Point of clip Interview changed from 01:00:02:00 to 01:00:02:10 (+10)",
      "Clip Interview disabled"}},
    {"start before in gives only the start line", {kCut},
     {kCut, {textOf(kCutaway + "/start", "110"), textOf(kCutaway + "/in", "60")}},
     {"Start point of video clip Cutaway changed from 01:00:04:00 to 01:00:04:10 (+10)"}},
    {"in before start is replaced by the start line", {kCut},
     {kCut, {textOf(kInterview + "/in", "35"), textOf(kInterview + "/start", "10")}},
     {"Start point of video clip Interview changed from 01:00:00:00 to 01:00:00:10 (+10)"}},
    {"bookkeeping elements are never compared", {kCut},
     {kCut, {textOf("//linkclipref", "clipitem-9"), textOf("//trackindex", "2"), textOf("//mediatype", "video"),
             textOf(kInterview + "/file/name", "Other.mov"), textOf("/xmeml/sequence/timecode/frame", "0")}},
     {"No notable changes"}},
    {"a renamed codec is worded once", {kCut},
     {kCut, {textOf("//codec/name", "H.264"), textOf("//codec//appname", "Other")}},
     {"Sequence codec changed to H.264"}},
    {"the rest of a codec is compared when its name stays", {kCut}, {kCut, {textOf("//codec//appname", "Other")}},
     {"Appname changed to Other"}},
    {"an element with one child is compared as a leaf", {kCut},
     {kCut, {textOf(kInterview + "/logginginfo/lognote/take", "4")}},
     {"Logginginfo changed to 124", "Take changed to 4"}},
    // The aligned comparison goes on comparing a renamed sequence, so the moved in point is not lost.
    {"renamed sequence that keeps its UUID", {kCut},
     {kCut, {textOf("/xmeml/sequence/name", "Main v2"), textOf(kInterview + "/in", "50")}},
     {"No notable changes"}, Lines{"In Point of clip Interview changed from 01:00:01:00 to 01:00:02:00 (+25)"}},
    {"renamed sequence with a new UUID", {kProject},
     {kProject, {textOf("//sequence[@id='sequence-2']/uuid", "SEQUENCE-TEASER"),
                 textOf("//sequence[@id='sequence-2']/name", "Teaser")}},
     {"New sequence added: Teaser", "Sequence Trailer removed"}},
    {"renamed clip that keeps its id", {kCut}, {kCut, {textOf(kCutaway + "/name", "Cutaway 2"), textOf(kCutaway + "/in", "60")}},
     {"Cutaway clip name changed to Cutaway 2", "In Point of clip Cutaway 2 changed from 01:00:02:00 to 01:00:02:10 (+10)"}},
    {"renamed filter", {kCut}, {kCut, {textOf(kInterview + "//effect/name", "Gaussian Blur"),
                                       textOf(kInterview + "//parameter/value", "50")}},
     {"New filter added: Gaussian Blur"},
     Lines{"Filter Basic Motion removed from clip Interview", "New filter added for clip Interview: Gaussian Blur"}},
    // The aligned comparison tells a filter replaced by another, built-in or not.
    {"filter renamed to a built-in effect", {kCut}, {kCut, {textOf(kInterview + "//effect/name", "Crop")}},
     {"No notable changes"},
     Lines{"Filter Basic Motion removed from clip Interview", "New filter added for clip Interview: Crop"}},
    {"renamed effect of a generator", {kCut}, {kCut, {textOf("//generatoritem/effect/name", "Text")}},
     {"New generator added: Slug"}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(ChangedLeaves, DocumentComparisonTable, testing::ValuesIn(kChangedLeaves), comparisonCaseName);

// clang-format off
const ComparisonCase kAddedAndRemovedItems[] = {
    {"added clip", {kCut},
     {kCut, {insertedAfter("//generatoritem",
                           "<clipitem id='clipitem-9'><uuid>CLIP-BROLL</uuid><name>Broll</name><start>300</start>"
                           "<end>400</end><file id='file-9'><name>Broll.mov</name>"
                           "<pathurl>file://localhost/Media/B%20roll.mov</pathurl></file></clipitem>")}},
     {"New video clip B roll.mov added for sequence Main at 01:00:12:00"}},
    // The aligned comparison has matched the id to the clip that carried it before: this is another.
    {"added clip whose id the older version has", {kCut},
     {kCut, {insertedAfter("//generatoritem", "<clipitem id='clipitem-2'><name>Copy</name><start>300</start></clipitem>")}},
     {"No notable changes"}, Lines{"New video clip Copy added for sequence Main at 01:00:12:00"}},
    {"added marker", {kCut},
     {kCut, {insertedAfter("/xmeml/sequence/marker", "<marker><name>Outro</name><in>50</in><out>-1</out></marker>")}},
     {"New marker Outro added for sequence Main at 01:00:02:00"}},
    {"added marker on a clip", {kCut},
     {kCut, {appendedTo("//clipitem[@id='clipitem-3']", "<marker><name>Outro</name><in>50</in></marker>")}},
     {"New marker Outro added to audio clip Dialog for sequence Main at 01:00:02:00"}},
    // The aligned comparison knows the other marker Intro is still where it was.
    {"added marker with a name the older version has", {kCut},
     {kCut, {appendedTo("//clipitem[@id='clipitem-3']", "<marker><name>Intro</name><in>50</in></marker>")}},
     {"No notable changes"}, Lines{"New marker Intro added to audio clip Dialog for sequence Main at 01:00:02:00"}},
    {"removed clip", {kCut}, {kCut, {removed(kCutaway)}}, {"Clip Cutaway removed"}},
    {"removed clip without a UUID", {kCut, {removed(kCutaway + "/uuid")}}, {kCut, {removed(kCutaway)}},
     {"Clip Cutaway removed"}},
    {"removed UUID first met in an item history",
     {kCut, {appendedTo(kCutaway, "<itemhistory><uuid>CLIP-DIALOG</uuid></itemhistory>")}},
     {kCut, {removed("//clipitem[@id='clipitem-3']/uuid")}},
     {"No notable changes"}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(AddedAndRemovedItems, DocumentComparisonTable, testing::ValuesIn(kAddedAndRemovedItems),
                         comparisonCaseName);

// Edits where the designed walk falls out of step or has no line, and the aligned comparison reads
// the edit itself.
// clang-format off
const ComparisonCase kEditsOnlyTheAlignedComparisonReads[] = {
    {"removed filter", {kCut}, {kCut, {removed(kInterview + "/filter")}},
     {"No notable changes"}, Lines{"Filter Basic Motion removed from clip Interview"}},
    {"added keyframe", {kCut},
     {kCut, {appendedTo(kInterview + "//parameter", "<keyframe><when>10</when><value>50</value></keyframe>")}},
     {"No notable changes"}, Lines{"Keyframe at 10 set to 50 for filter Basic Motion on clip Interview"}},
    {"removed clip before a changed one", {kCut}, {kCut, {removed(kInterview), textOf(kCutaway + "/in", "60")}},
     {"Interview clip name changed to Cutaway", "Clip Interview removed"},
     Lines{"In Point of clip Cutaway changed from 01:00:02:00 to 01:00:02:10 (+10)", "Clip Interview removed"}},
    // Without UUIDs, the id that only one side has tells a new clip from a renamed one.
    {"clip replaced by another in its place", {kCut, {removed(kCutaway + "/uuid")}},
     {kCut, {removed(kCutaway + "/uuid"), textOf(kCutaway + "/name", "Broll"), attributeOf(kCutaway, "id", "clipitem-9")}},
     {"Name changed to Broll", "Clip Cutaway removed"},
     Lines{"New video clip Broll added for sequence Main at 01:00:04:00", "Clip Cutaway removed"}},
    {"renumbered ids", {kCut},
     {kCut, {textOf(kCutaway + "/in", "60"), attributeOf(kCutaway, "id", "clipitem-5"),
             attributeOf(kInterview, "id", "clipitem-2"), attributeOf("//clipitem[@id='clipitem-3']", "id", "clipitem-1")}},
     {"In Point of clip Cutaway changed from 01:00:02:00 to 01:00:02:10 (+10)", "Clip Dialog removed"},
     Lines{"In Point of clip Cutaway changed from 01:00:02:00 to 01:00:02:10 (+10)"}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(EditsOnlyTheAlignedComparisonReads, DocumentComparisonTable,
                         testing::ValuesIn(kEditsOnlyTheAlignedComparisonReads), comparisonCaseName);

// Faults of the comparison that were fixed: the older file, the newer file (under
// fixtures/regressions/) and the lines the newer one gets. The next fix adds its pair of files and a
// row here.
// clang-format off
const ComparisonCase kRegressions[] = {
    // Read literally, the walk turned for ever here: the jump past the empty sequence left the new
    // cursor on it, the realign gave the old cursor back, and the lookahead held the new cursor.
    // Two empty sequences without names or UUIDs look alike to the aligned comparison, whatever their ids.
    {"empty sequence where the older version has another element first", {"regressions/empty-sequence-older.xml"},
     {"regressions/empty-sequence-first-newer.xml"},
     {"New sequence added: s2", "Sequence s removed"}, Lines{"No notable changes"}},
    {"empty sequence that is not new", {"regressions/empty-sequence-older.xml"},
     {"regressions/empty-sequence-kept-newer.xml"},
     {"No notable changes"}},
    // Pairs of versions that follow real editing. The fixtures' sequence has no UUID, so the designed
    // walk takes the newer one for another sequence.
    // Street and Cutaway change places; the ids kept by the exporter still name them.
    {"swapped clips", {"editing/track.xml"}, {"editing/swap.xml"}, {"Backup sequence changed to Edit"}, Lines{
        "Start point of video clip Street changed from 01:00:08:00 to 01:00:04:00 (-100)",
        "End point of video clip Street changed from 01:00:12:00 to 01:00:08:00 (-100)",
        "Start point of video clip Cutaway changed from 01:00:04:00 to 01:00:08:00 (+100)",
        "End point of video clip Cutaway changed from 01:00:08:00 to 01:00:12:00 (+100)"}},
    {"the same timeline with its clips written in another order", {"editing/track.xml"}, {"editing/reorder.xml"},
     {"Backup sequence changed to Edit"}, Lines{"No notable changes"}},
    {"removed clip of media no other clip uses", {"editing/track.xml"}, {"editing/removed-media.xml"},
     {"Backup sequence changed to Edit"}, Lines{"Clip Street removed", "File Street.mov removed"}},
    // The other Interview clip still uses Interview.mov.
    {"removed clip of media another clip uses", {"editing/track.xml"}, {"editing/removed-shared-media.xml"},
     {"Backup sequence changed to Edit"}, Lines{"Clip Interview removed"}},
    // One change, one line: the line break inside the title's name is shown escaped.
    {"title with a line break", {"editing/track.xml"}, {"editing/title-with-line-break.xml"},
     {"Backup sequence changed to Edit"}, Lines{"New filter added for clip Street: Lower third\\nSecond line"}},
    {"renamed sequence without a UUID", {"editing/track.xml"}, {"editing/renamed-sequence.xml"},
     {"Backup sequence changed to Edit v2"}, Lines{
        "Edit sequence name changed to Edit v2",
        "In Point of clip Cutaway changed from 01:00:00:00 to 01:00:00:10 (+10)",
        "Out Point of clip Cutaway changed from 01:00:04:00 to 01:00:04:10 (+10)"}},
    // Renumbered as well: the only sequence of each version, on the same media, is the same one.
    {"renamed sequence without a UUID whose ids were renumbered", {"editing/track.xml"},
     {"editing/renamed-renumbered-sequence.xml"}, {"Backup sequence changed to Edit v2"}, Lines{
        "Edit sequence name changed to Edit v2",
        "In Point of clip Cutaway changed from 01:00:00:00 to 01:00:00:10 (+10)",
        "Out Point of clip Cutaway changed from 01:00:04:00 to 01:00:04:10 (+10)"}},
    // Five of six clips of one media edited (two swapped, three trimmed, one of them renamed): the
    // unchanged clip still has its id, so the ids were kept and name the clips they named.
    {"most clips of one media edited", {"editing/one-media.xml"}, {"editing/one-media-most-edited.xml"},
     {"Backup sequence changed to Interviews"}, Lines{
        "Start point of video clip Interview changed from 01:00:04:00 to 01:00:00:00 (-100)",
        "End point of video clip Interview changed from 01:00:08:00 to 01:00:04:00 (-100)",
        "Start point of video clip Interview changed from 01:00:00:00 to 01:00:04:00 (+100)",
        "End point of video clip Interview changed from 01:00:04:00 to 01:00:08:00 (+100)",
        "End point of video clip Interview changed from 01:00:12:00 to 01:00:11:15 (-10)",
        "Name changed to Answer",
        "End point of video clip Answer changed from 01:00:16:00 to 01:00:15:15 (-10)",
        "End point of video clip Interview changed from 01:00:20:00 to 01:00:19:15 (-10)"}},
    // The file element is never compared: a clip pointed at another file had no line. The second
    // Interview clip is told apart from the first by its place, and its file by its folder.
    {"relinked clips", {"editing/track.xml"}, {"regressions/relinked.xml"},
     {"Backup sequence changed to Edit"}, Lines{
        "Media of clip Street changed from Street.mov to Street night.mov",
        "Media of clip Interview at 01:00:12:00 on video track 1 changed from /Media/Interview.mov to "
        "/Media/Take 2/Interview.mov"}},
    // Lines of our own wording for clips of one name read alike unless they give the clip's place.
    {"filters removed from clips of one name", {"regressions/filters-on-one-name.xml"}, {"editing/track.xml"},
     {"Backup sequence changed to Edit"}, Lines{
        "Filter Audio Levels removed from clip Interview at 01:00:00:00 on video track 1",
        "Filter Audio Levels removed from clip Street",
        "Filter Audio Levels removed from clip Interview at 01:00:12:00 on video track 1"}},
    // A track switched off or on named no track: "Enabled changed to FALSE".
    {"tracks switched off and on", {"regressions/tracks-older.xml"}, {"regressions/tracks-newer.xml"},
     {"Video track 2 disabled", "Audio track 1 enabled"}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Regressions, DocumentComparisonTable, testing::ValuesIn(kRegressions), comparisonCaseName);

// Records the window requests, and whether each ran on the main thread for a caller that waited.
class RecordingWindowBridge final : public reelkeep::LoggingWindowBridge {
public:
    // Filled by RecordingProgress::endProgress, in call order, so a test can check both that the
    // display was ended and how often.
    std::vector<std::string> calls;
    // True just while work that the caller waits for is running, which lets that work find out how
    // it was called.
    bool waitedOnMainThread = false;

    // Runs the work at once on the calling thread, whatever wait says, so the tests need no event
    // loop and the results are there when the call returns.
    void performOnMainThread(std::function<void()> work, bool wait) override
    {
        // Set before the work runs, because the work itself reads it.
        waitedOnMainThread = wait;
        work();
        // Cleared again so that a later endProgress made outside this function is not recorded as
        // waited for.
        waitedOnMainThread = false;
    }
};

// A comparison's progress, recording its end beside the window's calls.
class RecordingProgress final : public reelkeep::QuietProgress {
public:
    // Keeps a reference, so the window has to outlive this progress. The tests declare the
    // CancelCase that owns the window first, and it is therefore destroyed last.
    explicit RecordingProgress(RecordingWindowBridge& window) : m_window(window) {}
    void endProgress() override
    {
        // The suffix tells a call made through performOnMainThread with wait set from a direct
        // call or one that was not waited for.
        m_window.calls.push_back(m_window.waitedOnMainThread ? "endProgress (waited)" : "endProgress");
    }

private:
    RecordingWindowBridge& m_window;
};

// Members are initialised in the order they are declared, and later ones use earlier ones:
// comparison needs window, and the two lists are read from older. Moving a member up can make it
// use one that is not yet built.
struct CancelCase {
    platform::XmlDocument older = document({kCut});
    // Moves the in point from frame 25 to frame 50, so a comparison that runs to its end has
    // exactly one line to give, with a difference of +25.
    platform::XmlDocument newer = document({kCut, {textOf(kInterview + "/in", "50")}});
    RecordingWindowBridge window;
    reelkeep::DocumentComparison comparison{window};
    reelkeep::IndexedStringList uuids{reelkeep::stringValueArrayForXPath("//uuid", older)};
    reelkeep::IndexedStringList ids{reelkeep::stringValueArrayForXPath("//@id", older)};

    std::optional<Lines> compare(reelkeep::Progress& progress)
    {
        // The lists taken from older serve for both versions. That holds as long as the edit in
        // newer changes no uuid and no id, as with the in point; an edit that adds or removes an
        // item would need lists of its own.
        return comparison.changeListForXMLDoc(&newer, &older, uuids, ids, uuids, ids, progress);
    }
};

TEST(DocumentComparison, cancellingGivesNoChangelistAndEndsTheProgressDisplay)
{
    for (const reelkeep::ComparisonMethod method : kBothMethods) {
        // Built anew for each method, so the recorded calls start empty and the exact comparison
        // below counts one run.
        CancelCase cancel;
        cancel.comparison.setMethod(method);
        RecordingProgress progress(cancel.window);
        // Cancelled before the comparison starts, so the outcome does not depend on timing.
        progress.cancel();

        // A cancelled run gives nullopt, which a caller can tell from an empty list and from the
        // line "No notable changes".
        EXPECT_EQ(cancel.compare(progress), std::nullopt) << comparisonMethodName(method);
        // Expects exactly one end of the display, made in a main-thread call that the comparison
        // waited for.
        EXPECT_EQ(cancel.window.calls, Lines{"endProgress (waited)"}) << comparisonMethodName(method);
    }
    // Looked up once after both runs, so one match anywhere in the log is enough. The leading
    // separator and the newline tie the match to the end of a log line.
    EXPECT_NE(logContents().find(" - Change log generation was cancelled\n"), std::string::npos);
}

// A cancel belongs to its own operation: the next comparison, with its own progress, runs through.
TEST(DocumentComparison, aCancelledComparisonDoesNotStopTheNext)
{
    // One comparison object serves both runs below, so a cancel remembered in it instead of in the
    // progress would make the second run fail.
    CancelCase cancel;
    RecordingProgress cancelled(cancel.window);
    cancelled.cancel();
    RecordingProgress next(cancel.window);

    EXPECT_EQ(cancel.compare(cancelled), std::nullopt);
    EXPECT_EQ(cancel.compare(next), Lines{"In Point of clip Interview changed from 01:00:01:00 to 01:00:02:00 (+25)"});
    // Still the single entry from the cancelled run: the comparison that finished adds no end of
    // its own.
    EXPECT_EQ(cancel.window.calls, Lines{"endProgress (waited)"});
}

// A null newer document is not treated as a cancel: the result holds a list, and that list is
// empty.
TEST(DocumentComparison, aMissingDocumentGivesAnEmptyList)
{
    CancelCase comparison;
    reelkeep::QuietProgress progress;
    EXPECT_EQ(comparison.comparison.changeListForXMLDoc(nullptr, &comparison.older, comparison.uuids, comparison.ids,
                                                        comparison.uuids, comparison.ids, progress),
              Lines{});
}

} // namespace
} // namespace changestest
