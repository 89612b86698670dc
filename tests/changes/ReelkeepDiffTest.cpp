/*
 * Runs the built reelkeep-diff and compares its exit status, output and error text with expected
 * strings. The fixture fills a version folder under a temporary home with two sample exports, a
 * truncated export, a text file and project files, then makes it the working directory, so
 * arguments can be bare file names. Tests hand their arguments to runDiff and check the ToolResult
 * it returns, some after adding files to the folder. The log and picture tests also read the files
 * that a run leaves behind.
 */
#include "TempHome.h"
#include "TestPaths.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Follows the error line wherever these tests expect status 2. Status 1 comes without it, since
// there the command line was sound and a file was the trouble. The help rows cut it after its
// first newline, so the synopsis has to stay on one line.
const std::string kUsage = "usage: reelkeep-diff [--json] [--walk aligned|designed] [--explain] [--picture OUT.svg] "
                           "OLD NEW\n"
                           "Try 'reelkeep-diff --help' for more information.\n";

const std::string kEnabledToDisabled = "Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav disabled\n";
// The designed walk takes the items the exporter renumbered for removed ones.
const std::string kEnabledToDisabledDesigned = "Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav disabled\n"
                                               "Sequence Sequence 03 removed\n"
                                               "Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed\n"
                                               "File AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed\n"
                                               "Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed\n"
                                               "File AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed\n";

ToolResult runDiff(std::vector<std::string> arguments)
{
    return runTool(testpaths::toolsDir() / "reelkeep-diff", std::move(arguments));
}

// The tool runs in the version folder, so that the table can name its files as a user would.
class ReelkeepDiffTest : public testing::Test {
protected:
    // The checks come before m_previous is set, so a run that stops at the missing tool has not
    // changed the working directory, and the empty path tells TearDown that there is nothing to
    // undo.
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(testpaths::toolsDir() / "reelkeep-diff")) << "build reelkeep-diff first";
        REQUIRE_SAMPLE(testpaths::xmemlSamplesDir() / "enabled.xml");
        REQUIRE_SAMPLE(testpaths::xmemlSamplesDir() / "disabled.xml");
        fs::create_directories(m_folder);
        fs::copy_file(testpaths::xmemlSamplesDir() / "enabled.xml", m_older);
        fs::copy_file(testpaths::xmemlSamplesDir() / "disabled.xml", m_newer);
        // Neither element is closed, so this is not well-formed; the table passes it once as NEW
        // and once as OLD to pin the two different messages.
        std::ofstream(m_folder / "Film.00003.xml") << "<xmeml><sequence>";
        std::ofstream(m_folder / "notes.txt") << "not a version";
        std::ofstream(m_folder / "Film.fcp") << "project";
        std::ofstream(m_folder / "Film copy.fcp") << "project, edited";
        m_previous = fs::current_path();
        fs::current_path(m_folder);
    }

    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow, and before m_home is destroyed along with the fixture.
    void TearDown() override
    {
        if (!m_previous.empty())
            fs::current_path(m_previous);
    }

    // Must stay ahead of the paths below: members are initialised in declaration order and
    // m_folder is built from m_home.path(). The log test expects the tool's log below this home
    // too.
    TempHome m_home;
    fs::path m_folder = m_home.path() / "Versions" / "Film.fcp";
    fs::path m_older = m_folder / "Film.00001.xml";
    fs::path m_newer = m_folder / "Film.00002.xml";
    fs::path m_previous;
};

struct DiffCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string output;
    std::string errors;
    // True on the two help rows, where the expected output breaks off after "Prints what changed"
    // and the rest is left open.
    bool outputIsPrefix = false;
};

TEST_F(ReelkeepDiffTest, ArgumentsTable)
{
    // Status 0 means that the comparison ran, with or without changes, or that help or the version
    // was asked for; 1 means that a file could not be used; 2 means that the command line was
    // wrong. The command line is judged first: "a", "b" and "c" do not exist, yet the complaint is
    // about their number. Messages name files as they were typed.
    const std::vector<DiffCase> cases = {
        {"help", {"--help"}, 0, kUsage.substr(0, kUsage.find('\n') + 1) + "\nPrints what changed", "", true},
        {"short help", {"-h"}, 0, kUsage.substr(0, kUsage.find('\n') + 1) + "\nPrints what changed", "", true},
        {"version", {"--version"}, 0, versionLine("reelkeep-diff"), ""},
        {"no arguments", {}, 2, "", "reelkeep-diff: two files are needed, OLD and NEW\n" + kUsage},
        {"one file", {"Film.00001.xml"}, 2, "", "reelkeep-diff: two files are needed, OLD and NEW\n" + kUsage},
        {"three files", {"a", "b", "c"}, 2, "", "reelkeep-diff: too many files\n" + kUsage},
        {"unknown option",
         {"--verbose", "Film.00001.xml", "Film.00002.xml"},
         2,
         "",
         "reelkeep-diff: unknown option '--verbose'\n" + kUsage},
        {"flag with a value",
         {"--json=yes", "a", "b"},
         2,
         "",
         "reelkeep-diff: option '--json' takes no value\n" + kUsage},
        {"missing new file",
         {"Film.00001.xml", "Film.00009.xml"},
         1,
         "",
         "reelkeep-diff: Film.00009.xml: No such file or directory\n"},
        {"missing old file",
         {"Film.00000.xml", "Film.00002.xml"},
         1,
         "",
         "reelkeep-diff: Film.00000.xml: No such file or directory\n"},
        {"a folder", {"Film.00001.xml", "."}, 1, "", "reelkeep-diff: .: is a folder, not a version file\n"},
        {"not an XML file",
         {"Film.00001.xml", "notes.txt"},
         1,
         "",
         "reelkeep-diff: notes.txt: neither an XML export nor a project file\n"},
        {"malformed new XML",
         {"Film.00001.xml", "Film.00003.xml"},
         1,
         "",
         "reelkeep-diff: Film.00003.xml: Unable to load XML document (it is not well-formed XML)\n"},
        {"malformed old XML",
         {"Film.00003.xml", "Film.00002.xml"},
         1,
         "",
         "reelkeep-diff: Film.00003.xml: Unable to load prev XML document (it is not well-formed XML)\n"},
        {"a real pair", {"Film.00001.xml", "Film.00002.xml"}, 0, kEnabledToDisabled, ""},
        {"the designed walk",
         {"--walk", "designed", "Film.00001.xml", "Film.00002.xml"},
         0,
         kEnabledToDisabledDesigned,
         ""},
        {"the aligned comparison", {"--walk=aligned", "Film.00001.xml", "Film.00002.xml"}, 0, kEnabledToDisabled, ""},
        {"an unknown walk",
         {"--walk", "sideways", "Film.00001.xml", "Film.00002.xml"},
         2,
         "",
         "reelkeep-diff: --walk takes aligned or designed, not 'sideways'\n" + kUsage},
        {"options after the files", {"Film.00002.xml", "Film.00002.xml", "--"}, 0, "No change\n", ""},
        {"unnumbered project files", {"Film.fcp", "Film copy.fcp"}, 0, "XML copy of Film copy.fcp not generated\n", ""},
        {"identical project files", {"Film.fcp", "Film.fcp"}, 0, "No change\n", ""},
    };
    for (const DiffCase& row : cases) {
        SCOPED_TRACE(row.name);
        const ToolResult result = runDiff(row.arguments);
        expectToolResult(result, row.status, row.output, row.errors, row.outputIsPrefix);
    }
}

TEST_F(ReelkeepDiffTest, HelpListsTheOptionsExitStatusesAndTheLog)
{
    const std::string help = runDiff({"--help"}).output;
    for (const char* part : {"--json", "--version", "Exit status:", "  2  the command line was wrong",
                             "~/Library/Logs/Fernwick/reelkeep-diff.1.log"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

TEST_F(ReelkeepDiffTest, PrintsTheVersionRecordAsJson)
{
    const ToolResult result = runDiff({"--json", m_older.string(), m_newer.string()});
    EXPECT_EQ(result.status, 0) << result.errors;
    // Given position 0, rfind can match at the very start alone, so comparing with 0u is a
    // starts-with test. Later tests use the same form.
    EXPECT_EQ(result.output.rfind("{\"changelist\":[\"Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav disabled\"],", 0), 0u)
        << result.output;
    // The match runs to the closing brace and newline, so version has to be the last field, while
    // what stands between changelist and file is left open. The size is that of the copied
    // disabled.xml, so editing that sample changes the expected text.
    EXPECT_NE(result.output.find(",\"file\":\"" + m_newer.string() +
                                 "\",\"size\":\"15.85 KB\",\"type\":\"xml\","
                                 "\"version\":\"00002\"}\n"),
              std::string::npos)
        << result.output;
}

TEST_F(ReelkeepDiffTest, ExplainTellsWhatEachItemWasMatchedOn)
{
    const std::string sequence = "matched sequence \"Sequence 03\" on UUID\n";
    // The exporter renumbered the clips' ids, so they match on what they hold; the clip's two audio
    // channels share its name and are told apart by their tracks.
    const std::string clip =
        "matched clipitem \"AUXMP_RSM014012_SIGNS_OF_LIFE.wav\" at 00:00:00:00 on audio track 2 on content\n";
    const ToolResult text = runDiff({"--explain", m_older.string(), m_newer.string()});
    EXPECT_EQ(text.status, 0) << text.errors;
    EXPECT_EQ(text.output.rfind(kEnabledToDisabled + "walk: aligned\n" + sequence, 0), 0u) << text.output;
    EXPECT_NE(text.output.find(clip), std::string::npos) << text.output;
    // The newline limits this to lines that end in "on id": no item may have been paired that way,
    // as the ids differ between the two exports.
    EXPECT_EQ(text.output.find(" on id\n"), std::string::npos) << text.output;

    // Beside JSON the explanation goes to standard error.
    const ToolResult json = runDiff({"--json", "--explain", m_older.string(), m_newer.string()});
    EXPECT_EQ(json.output.find("walk: aligned"), std::string::npos);
    EXPECT_EQ(json.errors.rfind("walk: aligned\n" + sequence, 0), 0u) << json.errors;
}

TEST_F(ReelkeepDiffTest, ExplainTellsWhichClipMovedPastOthers)
{
    const fs::path fixtures = testpaths::sourceDir() / "tests" / "changes" / "fixtures" / "editing";
    // Both matches are looked for as one string, so their order counts as well as their wording.
    // The newline straight after "on id" shows that Cutaway carries no "moved" mark.
    const ToolResult result =
        runDiff({"--explain", (fixtures / "track.xml").string(), (fixtures / "swap.xml").string()});
    EXPECT_EQ(result.status, 0) << result.errors;
    // Cutaway stays in step with the clips around it; Street was taken from behind it.
    EXPECT_NE(result.output.find("matched clipitem \"Street\" on id, moved\n"
                                 "matched clipitem \"Cutaway\" on id\n"),
              std::string::npos)
        << result.output;
}

TEST_F(ReelkeepDiffTest, ExplainTellsWhichClipWasRelinkedAndWhereClipsOfOneNameStand)
{
    const fs::path fixtures = testpaths::sourceDir() / "tests" / "changes" / "fixtures";
    // Cutaway and Street are printed by name alone, while the two Interviews also get a start and
    // a track. The first Interview must end at "on id" and the second must add "relinked", so the
    // mark has to land on the right one of the two.
    const ToolResult result = runDiff({"--explain", (fixtures / "editing" / "track.xml").string(),
                                       (fixtures / "regressions" / "relinked.xml").string()});
    EXPECT_EQ(result.status, 0) << result.errors;
    // Paired on its id although its media changed; the two Interview clips by their starts.
    EXPECT_NE(result.output.find("matched clipitem \"Interview\" at 01:00:00:00 on video track 1 on id\n"
                                 "matched clipitem \"Cutaway\" on id\n"
                                 "matched clipitem \"Street\" on id, relinked\n"
                                 "matched clipitem \"Interview\" at 01:00:12:00 on video track 1 on id, relinked\n"),
              std::string::npos)
        << result.output;
}

TEST_F(ReelkeepDiffTest, RelativePathsAndProjectFilesAreRecordedAsTheChangelistDoes)
{
    std::ofstream(m_folder / "Film.00003.fcp") << "project";
    const ToolResult result = runDiff({"--json", "Film.00002.xml", "Film.00003.fcp"});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output.rfind("{\"changelist\":[\"XML copy 00003 not generated\"],", 0), 0u) << result.output;
    // Both arguments were relative, yet the record has to hold the full path, so it can be read
    // without knowing the working directory.
    EXPECT_NE(result.output.find("\"file\":\"" + (m_folder / "Film.00003.fcp").string() + "\""), std::string::npos);
}

TEST_F(ReelkeepDiffTest, WritesItsLogWhereTheHelpSaysAndNoLogForAUsageError)
{
    const fs::path log = m_home.path() / "Library/Logs/Fernwick/reelkeep-diff.1.log";
    // The order matters: the second run creates the log, so the check that a usage error leaves
    // none has to come first.
    runDiff({"--bogus"});
    EXPECT_FALSE(fs::exists(log));
    runDiff({"Film.00001.xml", "Film.00002.xml"});
    std::ifstream in(log);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A log that cannot be opened gives empty text, which fails the check below.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Getting changelist for file " + m_newer.string()), std::string::npos) << text;
}

TEST_F(ReelkeepDiffTest, AFileOfAmplifiedEntitiesIsRefusedForItsEntities)
{
    // 80 KB that would stand for 2.6 GB of text once every reference were read.
    std::string xml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE xmeml [\n<!ENTITY a \"" + std::string(1000, 'a') + "\">\n<!ENTITY b \"";
    for (int i = 0; i < 100; ++i)
        xml += "&a;";
    xml += "\">\n]>\n<xmeml version=\"4\"><sequence id=\"sequence-1\"><name>";
    // One reference to b yields 100 times the 1000 letters of a, or 100,000 bytes, so the eleventh
    // already passes the 1,048,576 bytes named in the error. The document is otherwise well
    // formed, which leaves the expansion as the reason for refusal.
    for (int i = 0; i < 26000; ++i)
        xml += "&b;";
    std::ofstream(m_folder / "Film.00004.xml") << xml << "</name></sequence></xmeml>\n";
    const ToolResult result = runDiff({"Film.00001.xml", "Film.00004.xml"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(
        result.errors,
        "reelkeep-diff: Film.00004.xml: Unable to load XML document (its entities expand beyond 1048576 bytes)\n");
}

// The picture names the disabled clip in its title with its line; a wrong request writes nothing.
TEST_F(ReelkeepDiffTest, PictureIsWrittenBesideTheLines)
{
    const ToolResult drawn = runDiff({"--picture", "changes.svg", "Film.00001.xml", "Film.00002.xml"});
    expectToolResult(drawn, 0, kEnabledToDisabled, "");
    std::ifstream in(m_folder / "changes.svg");
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg.find("AUXMP_RSM014012_SIGNS_OF_LIFE.wav\nClip AUXMP_RSM014012_SIGNS_OF_LIFE.wav disabled</title>"),
              std::string::npos);

    // The first request contradicts itself on the command line, so it ends with status 2 and the
    // usage text; the second is a valid command whose NEW file cannot be drawn, so it ends with 1
    // and the message alone.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    } refused[] = {
        {{"--picture", "no.svg", "--walk", "designed", "Film.00001.xml", "Film.00002.xml"},
         2,
         "reelkeep-diff: --picture is drawn from the aligned walk, not from --walk designed\n" + kUsage},
        {{"--picture", "no.svg", "Film.fcp", "Film copy.fcp"},
         1,
         "reelkeep-diff: no picture: Film copy.fcp is a project file, not an XML export\n"},
    };
    for (const auto& request : refused) {
        const ToolResult result = runDiff(request.arguments);
        EXPECT_EQ(result.status, request.status);
        EXPECT_EQ(result.errors, request.errors);
        EXPECT_FALSE(fs::exists(m_folder / "no.svg"));
    }
}

} // namespace
