#include "AppPrograms.h"
#include "../fcp/StandInFixture.h"
#include "ToolRun.h"

#include "foundation/Settings.h"
#include "platform/files/AtomicFile.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using apptest::cutWithInPoint;

using platform::PlistArray;
using platform::PlistDictionary;

std::string contents(const fs::path& file)
{
    std::string text;
    platform::readWholeFile(file.string(), text);
    return text;
}

// The mask drops the file type and keeps the permission bits, so the result can be compared with a
// plain octal number such as 0640. The structure starts zeroed, so a failed stat does not leave
// random bits.
mode_t modeOf(const fs::path& file)
{
    struct stat status {};
    ::stat(file.c_str(), &status);
    return status.st_mode & 07777;
}

ToolResult runHistory(std::vector<std::string> arguments)
{
    return runTool(testpaths::toolsDir() / "reelkeep-history", std::move(arguments));
}

// A watched project, in point 25 now, with two stored versions (in points 10 and 20) that the
// store keeps read-only; the project's own mode is 0640.
class VersionRestoreTest : public standin_test::StandInTest {
protected:
    // The base class has to be set up first. The project must then exist before its path can be
    // made canonical, and the settings must name it before the tool accepts it as watched.
    void SetUp() override
    {
        StandInTest::SetUp();
        install();
        fs::create_directories(m_project.parent_path());
        ASSERT_TRUE(platform::writeFileAtomically(m_project.string(), cutWithInPoint(25)));
        fs::permissions(m_project, fs::perms(0640));
        // Resolves links in the path, because the tests compare it with the path the editor lists
        // for the open project.
        m_project = fs::canonical(m_project);
        const std::string settings = reelkeep::settingsFilePath().value();
        fs::create_directories(fs::path(settings).parent_path());
        ASSERT_TRUE(platform::PropertyList::writeFile(
            settings, PlistDictionary{{"filelist", PlistArray{PlistDictionary{{"path", "~/Movies/Film.fcp"}}}}}));
        fs::create_directories(m_versions);
        for (int number : {1, 2}) {
            for (const char* extension : {"fcp", "xml"}) {
                const fs::path file = version(number, extension);
                // Version 1 gets in point 10 and version 2 gets 20, the same in both files of a
                // version. The write comes before the permissions, which make the file read-only.
                ASSERT_TRUE(platform::writeFileAtomically(file.string(), cutWithInPoint(number * 10)));
                fs::permissions(file, fs::perms(0444));
            }
        }
    }

    // Puts four zeros before the number, so it gives the store's five-digit names for 1 to 9 only.
    fs::path version(int number, const std::string& extension) const
    {
        return m_versions / ("Film.0000" + std::to_string(number) + "." + extension);
    }

    // The project as it was is version 3, version 1 again is version 4, and the project holds it.
    void expectRestoredFromVersionOne(const std::string& before)
    {
        // The content before the restore must have been stored as a version before the project was
        // overwritten, or the restore could not be undone.
        EXPECT_EQ(contents(version(3, "fcp")), before);
        EXPECT_EQ(contents(version(4, "fcp")), contents(version(1, "fcp")));
        EXPECT_EQ(contents(version(4, "xml")), contents(version(1, "xml")));
        EXPECT_EQ(contents(m_project), contents(version(1, "fcp")));
        // The stored file is 0444. The project must take over its content but keep its own mode,
        // or it could no longer be saved.
        EXPECT_EQ(modeOf(m_project), 0640u);
        const ToolResult history = runHistory({"Film.fcp"});
        EXPECT_EQ(history.status, 0) << history.errors;
        EXPECT_NE(history.output.find("Film.00004.xml\n  Restored from version 1\n"), std::string::npos)
            << history.output;
    }

    // Not const like the folder below, because SetUp replaces it with its canonical form.
    fs::path m_project = m_home.path() / "Movies/Film.fcp";
    const fs::path m_versions = m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Versions/Film.fcp";
};

TEST_F(VersionRestoreTest, ClosedProjectIsStoredFirstThenPutBack)
{
    // Read before the tool runs, since afterwards the project holds version 1.
    const std::string before = contents(m_project);
    const ToolResult result = runHistory({"--restore", "1", "Film.fcp"});
    expectToolResult(result, 0,
                     "Restored version 1 of Film.fcp as version 4\n"
                     "The project as it was is version 3: restore that one to undo.\n",
                     "");
    expectRestoredFromVersionOne(before);
}

TEST_F(VersionRestoreTest, OpenProjectIsClosedAndOpenedAgainWithTheRestoredContent)
{
    serve({m_project.string()});
    const std::string before = contents(m_project);
    // Names the project by its full path, where the test for the closed project uses the bare file
    // name; the tool takes both.
    const ToolResult result = runHistory({"--restore", "1", m_project.string()});
    EXPECT_EQ(result.status, 0) << result.errors;
    expectRestoredFromVersionOne(before);
    // The editor exported the project as it was, before it closed it.
    EXPECT_EQ(contents(version(3, "xml")), before);
    // The editor may still be opening the project when the tool has ended, so the list is polled.
    // Just one line is expected: the project must not be open twice.
    EXPECT_TRUE(standin_test::eventually(
        [&] { return standin_test::runStandIn({"list"}).output == m_project.string() + "\n"; }));
}

TEST_F(VersionRestoreTest, UnsavedEditsInTheEditorAreRefusedAndNothingChanges)
{
    serve({m_project.string()});
    const fs::path edit = m_home.file("edit.xml");
    ASSERT_TRUE(platform::writeFileAtomically(edit.string(), cutWithInPoint(30)));
    // The edit is never saved, so the editor holds in point 30 while the file still has 25. That
    // difference is what the tool must refuse to overwrite.
    ASSERT_EQ(standin_test::runStandIn({"edit", m_project.string(), edit.string()}).status, 0);
    const std::string before = contents(m_project);

    const ToolResult result = runHistory({"--restore", "1", "Film.fcp"});
    expectToolResult(result, 1, "",
                     "reelkeep-history: Film.fcp has unsaved changes in Final Cut Pro. Save or revert them there, "
                     "then restore the version again.\n");
    EXPECT_EQ(contents(m_project), before);
    // No version 3 means that the refusal came before the present state was stored, so a refused
    // restore leaves no trace in the store.
    EXPECT_FALSE(fs::exists(version(3, "fcp")));
    // The project must still be open, because closing it would lose the edits.
    EXPECT_EQ(standin_test::runStandIn({"list"}).output, m_project.string() + "\n");
}

TEST_F(VersionRestoreTest, CommandLineForms)
{
    // Leaves version 2 with its XML alone, the state that two of the rows below need.
    fs::remove(version(2, "fcp"));
    const fs::path copy = m_home.file("Film copy.xml");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string output;
        std::string errors;
    };
    const std::string usage =
        "usage: reelkeep-history [--json] [--no-cache] [--filter KEY[,KEY...]] [--search TEXT] [--picture FOLDER] "
        "PROJECT\n       reelkeep-history --compare A B PROJECT\n       reelkeep-history --prune --dry-run PROJECT\n   "
        "    reelkeep-history --restore N [--to PATH] "
        "PROJECT\n"
        "       reelkeep-history --keep N | --unkeep N | --note N TEXT PROJECT\n"
        "Try 'reelkeep-history --help' for more information.\n";
    // The order of the rows matters: "a copy of the XML" creates the file that "a copy over a
    // file" must then refuse to replace and that "an unwatched file" names as its project.
    const std::vector<Case> cases = {
        {"not a number", {"--restore", "one", "Film.fcp"}, 2, "", "reelkeep-history: 'one' is not a version number\n"},
        {"version zero", {"--restore", "0", "Film.fcp"}, 2, "", "reelkeep-history: '0' is not a version number\n"},
        {"--to alone", {"--to", copy.string(), "Film.fcp"}, 2, "", "reelkeep-history: --to goes with --restore\n"},
        {"not stored",
         {"--restore", "9", "Film.fcp"},
         1,
         "",
         "reelkeep-history: Version 9 of Film.fcp is not stored.\n"},
        {"only its XML",
         {"--restore", "2", "Film.fcp"},
         1,
         "",
         "reelkeep-history: Version 2 of Film.fcp has only its XML. Save a copy of it instead.\n"},
        {"a copy of the XML",
         {"--restore", "2", "--to", copy.string(), "Film.fcp"},
         0,
         "Saved version 2 of Film.fcp as " + copy.string() + "\n",
         ""},
        {"a copy over a file", {"--restore", "1", "--to", copy.string(), "Film.fcp"}, 1, "", ""},
        {"an unwatched file",
         {"--restore", "1", copy.string()},
         1,
         "",
         "reelkeep-history: " + copy.string() +
             ": is not a watched project; give a watched project's file or file name, or a project's version folder\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const ToolResult result = runHistory(row.arguments);
        EXPECT_EQ(result.status, row.status) << result.errors;
        EXPECT_EQ(result.output, row.output);
        // An empty text means that standard error is not compared. That holds for the successful
        // copy and for the copy over a file, where the status alone is checked.
        if (!row.errors.empty()) {
            // Status 2 marks a wrong command line, and the tool then adds the usage text to its
            // message. With status 1 the message stands alone.
            EXPECT_EQ(result.errors, row.status == 2 ? row.errors + usage : row.errors);
        }
    }
    // Still version 2, in point 20: the later attempt to put version 1 there failed without
    // changing the file.
    EXPECT_EQ(contents(copy), contents(version(2, "xml")));
    // The copy is an ordinary writable file and does not inherit the store's read-only mode.
    EXPECT_EQ(modeOf(copy), 0644u);
    // None of the rows may have touched the project, not even the successful copy.
    EXPECT_EQ(contents(m_project), cutWithInPoint(25));
}

TEST_F(VersionRestoreTest, MarksFromTheCommandLine)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string output; // for status 2, the first line of standard error
    };
    // The rows build on each other: version 1 is kept, then noted, then kept again, and the
    // listing below must show both marks. One row names the project by its version folder, which
    // the tool accepts as well.
    const std::vector<Case> cases = {
        {"keep",
         {"--keep", "1", "Film.fcp"},
         0,
         "Version 1 of Film.fcp is kept forever: the retention rules never remove it.\n"},
        {"note",
         {"--note", "2", "sent to the client", "Film.fcp"},
         0,
         "Noted on version 2 of Film.fcp: sent to the client\n"},
        {"note on a kept version",
         {"--note", "1", "first cut", m_versions.string()},
         0,
         "Noted on version 1 of Film.fcp: first cut\n"},
        {"keep again",
         {"--keep", "1", "Film.fcp"},
         0,
         "Version 1 of Film.fcp is kept forever: the retention rules never remove it.\n"},
        {"not stored", {"--keep", "9", "Film.fcp"}, 1, "reelkeep-history: Version 9 of Film.fcp is not stored.\n"},
        {"not a number", {"--unkeep", "x", "Film.fcp"}, 2, "reelkeep-history: 'x' is not a version number\n"},
        {"two at once",
         {"--keep", "1", "--restore", "2", "Film.fcp"},
         2,
         "reelkeep-history: give one of --restore, --keep, --unkeep and --note at a time\n"},
        {"a note without its text",
         {"--note", "1", "Film.fcp"},
         2,
         "reelkeep-history: --note needs the note's text before the project\n"},
        {"two folders", {"--keep", "1", "Film.fcp", "Film.fcp"}, 2, "reelkeep-history: only one folder at a time\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const ToolResult result = runHistory(row.arguments);
        EXPECT_EQ(result.status, row.status) << result.errors;
        const std::string& shown = row.status == 0 ? result.output : result.errors;
        // Cuts the text after its first newline, so the usage text that follows a message is not
        // compared. Without a newline, npos + 1 wraps to 0 and gives an empty string, which fails
        // the comparison.
        EXPECT_EQ(shown.substr(0, shown.find('\n') + 1), row.output);
    }

    const ToolResult history = runHistory({"Film.fcp"});
    EXPECT_NE(history.output.find("Film.00001.xml\n  Note: first cut\n  Kept forever\n"), std::string::npos)
        << history.output;
    EXPECT_NE(history.output.find("Film.00002.xml\n  Note: sent to the client\n"), std::string::npos) << history.output;
    // The note says "client" in small letters, so the match shows that the search ignores case.
    // Version 1 has another note and must not be listed.
    const ToolResult found = runHistory({"--search", "CLIENT", "Film.fcp"});
    EXPECT_NE(found.output.find("Note: sent to the client"), std::string::npos) << found.output;
    EXPECT_EQ(found.output.find("Version 00001"), std::string::npos) << found.output;

    EXPECT_EQ(runHistory({"--unkeep", "1", "Film.fcp"}).output,
              "Version 1 of Film.fcp is no longer kept: the retention rules apply to it again.\n");
    // An empty text is the way to remove a note. It still has to be given as an argument, since
    // leaving it out is the error tested above.
    EXPECT_EQ(runHistory({"--note", "2", "", "Film.fcp"}).output, "Removed the note on version 2 of Film.fcp.\n");
    const ToolResult after = runHistory({"Film.fcp"});
    EXPECT_EQ(after.output.find("Kept forever"), std::string::npos) << after.output;
    EXPECT_EQ(after.output.find("sent to the client"), std::string::npos) << after.output;
    // Version 1 lost its kept mark but not its note: the two marks are removed independently.
    EXPECT_NE(after.output.find("Note: first cut"), std::string::npos) << after.output;
}

} // namespace
