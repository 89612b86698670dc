/*
 * Runs backups of small project files through m_store.backupProject and checks what appears in the
 * version folder: a numbered copy of the project, a numbered XML export, both or neither. Most
 * tests follow one path: write a project, hand it to serve so that an export can be obtained, back
 * it up under a version number, then compare the folder listing, file contents, permissions or
 * log. Settings have to be in place before the backup they are meant to steer. Three parameterised
 * suites cover which files count as projects, how the gap setting thins out the XML, and the size
 * limit. The last test calls the gap calculation directly, with no backup at all.
 */
#include "BackupFixture.h"

#include "backup/VersionFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace backup_test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

// The expected export of the whole project, compared byte for byte, so the two-space indentation,
// the DOCTYPE line and the final newline all count. A change in the serializer's layout breaks the
// comparison even when the XML means the same.
constexpr const char* kPrettyInterview = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE xmeml>
<xmeml version="5">
  <project>
    <name>Interview</name>
    <children>
      <sequence id="seq-1">
        <uuid>11111111-AAAA-4AAA-8AAA-111111111111</uuid>
        <name>Rough cut</name>
        <duration>100</duration>
      </sequence>
      <sequence id="seq-2">
        <uuid>22222222-BBBB-4BBB-8BBB-222222222222</uuid>
        <name>Titles</name>
        <duration>100</duration>
      </sequence>
    </children>
  </project>
</xmeml>
)";

using VersionStoreTest = BackupTest;

// An empty sequence id, the last argument here, asks for the whole project, so both sequences must
// be in the export.
TEST_F(VersionStoreTest, FirstVersionIsACopyAndAnIndentedXMLExportMarkedForFinalCutPro)
{
    const std::string project = writeProjectAt("Projects/Interview.fcp");
    serve({project});
    // The folder comes from the production function and is then checked against the fixture's own
    // helper. The check is an ASSERT because the later expectations read through the helper and
    // would look in the wrong place if the two differed.
    const std::string folder = reelkeep::versionFolderForProject(reelkeep::defaultStoragePath(), project);
    ASSERT_EQ(folder, versionFolder("Interview.fcp").string());

    m_store.backupProject(project, folder, 1, "");

    EXPECT_THAT(listing(folder), ElementsAre("Interview.00001.fcp", "Interview.00001.xml"));
    EXPECT_EQ(fileText(versionFolder("Interview.fcp") / "Interview.00001.fcp"), fileText(project));
    EXPECT_EQ(fileText(versionFolder("Interview.fcp") / "Interview.00001.xml"), kPrettyInterview);
    // Finder codes are four characters long, so the blank before the slash is part of the first
    // code and not a separator.
    EXPECT_EQ(finderCodes(versionFolder("Interview.fcp") / "Interview.00001.xml"), "XML /KeyG");
    const std::string xmlPath = folder + "/Interview.00001.xml";
    // One backup leaves the XML path in this list twice and the path of the project copy not at
    // all. ElementsAre fixes the count as well as the content.
    EXPECT_THAT(m_storedFiles, ElementsAre(xmlPath, xmlPath));
    EXPECT_THAT(logMessages(), Contains("Backing up project " + project + " to path " + folder));
}

TEST_F(VersionStoreTest, ProjectPathWithSpacesQuotesPercentAndAccentsIsBackedUp)
{
    // The characters are chosen to break careless handling: quotes of both kinds, blanks, accents,
    // and in the folder name the format specifiers %@ and %i. A path used as a format string would
    // come out changed in the log line checked below.
    const std::string name = "Dan's \"Rough\" 100% Café.fcp";
    const std::string project = writeProjectAt("My Projects/Été %@ %i/" + name);
    serve({project});
    const std::string folder = versionFolder(name).string();

    // Here one sequence is asked for by its id, and the export must then contain the sequence
    // named Titles.
    m_store.backupProject(project, folder, 1, kSequences[1].uuid);

    EXPECT_THAT(listing(folder),
                ElementsAre("Dan's \"Rough\" 100% Café.00001.fcp", "Dan's \"Rough\" 100% Café.00001.xml"));
    EXPECT_THAT(fileText(fs::path(folder) / "Dan's \"Rough\" 100% Café.00001.xml"), HasSubstr("<name>Titles</name>"));
    EXPECT_THAT(logMessages(), Contains("Backing up project " + project + " to path " + folder));
}

TEST_F(VersionStoreTest, TildeInTheProjectPathIsExpanded)
{
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});

    // serve was given the absolute path and this call the tilde form. The export is only stored if
    // both lead to the same file, so the listing proves the expansion for the XML as well as for
    // the copy.
    m_store.backupProject("~/Interview.fcp", versionFolder("Interview.fcp"), 1, "");

    EXPECT_THAT(listing(versionFolder("Interview.fcp")), ElementsAre("Interview.00001.fcp", "Interview.00001.xml"));
}

// Five digits are a minimum width: 1 becomes 00001 elsewhere, while 123456 keeps its six digits.
// The project name also shows that stored files take only the part before the first dot, so
// Show.final.fcp gives Show.10000.fcp, although the folder is looked up by the full name.
TEST_F(VersionStoreTest, LargeNumbersAreNotPaddedBeyondFiveDigits)
{
    const std::string project = writeProjectAt("Show.final.fcp");
    serve({project});

    m_store.backupProject(project, versionFolder("Show.final.fcp"), 10000, "");
    m_store.backupProject(project, versionFolder("Show.final.fcp"), 123456, "");

    EXPECT_THAT(listing(versionFolder("Show.final.fcp")),
                ElementsAre("Show.10000.fcp", "Show.10000.xml", "Show.123456.fcp", "Show.123456.xml"));
}

// One file name with the outcome expected for it. An empty stored list means the file is refused
// as a project.
struct AcceptanceCase {
    std::string fileName;
    bool projectType;
    std::vector<std::string> stored;
};

class FileAcceptanceTest : public BackupTest, public testing::WithParamInterface<AcceptanceCase> {};

// Either sign is enough: the extension, in upper case too, or the type code on a file with another
// extension. The stored copy ends in .fcp in both cases, so Edit.txt becomes Edit.00001.fcp.
TEST_P(FileAcceptanceTest, ProjectFilesAreKnownByExtensionOrTypeCode)
{
    const AcceptanceCase& test = GetParam();
    const std::string project = writeProjectAt("Edits/" + test.fileName);
    if (test.projectType) {
        platform::FinderInfo info;
        info.setTypeCode(platform::fourCharCode("FCPF"));
        // Without the type code on disk the case would fail for a reason that has nothing to do
        // with the store, so the test stops here.
        ASSERT_TRUE(info.write(project));
    }
    serve({project});

    m_store.backupProject(project, versionFolder(test.fileName), 1, "");

    EXPECT_THAT(listing(versionFolder(test.fileName)), ElementsAreArray(test.stored));
    // A refused file must not leave an empty version folder behind. The log holds just the opening
    // message, which shows that it is written before the file is judged and that the refusal adds
    // no message of its own.
    if (test.stored.empty()) {
        EXPECT_FALSE(fs::exists(versionFolder(test.fileName)));
        EXPECT_THAT(logMessages(),
                    ElementsAre("Backing up project " + project + " to path " + versionFolder(test.fileName).string()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileAcceptanceTest,
    testing::Values(AcceptanceCase{"Interview.FCP", false, {"Interview.00001.fcp", "Interview.00001.xml"}},
                    AcceptanceCase{"Edit.txt", true, {"Edit.00001.fcp", "Edit.00001.xml"}},
                    AcceptanceCase{"Edit.txt", false, {}}));

// One value of the xmlLimit setting, the number of backups to make, and the version numbers that
// must have an XML file. Keep versions at 9 or below, because the expected names are built with
// four fixed zeros before the number.
struct RuleCase {
    int xmlLimit;
    int versions;
    std::vector<int> withXML;
};

class XMLRuleTest : public BackupTest, public testing::WithParamInterface<RuleCase> {};

// Every version of a small project, one after another, with the XML left out as the rule says.
TEST_P(XMLRuleTest, BackupGapThinsOutTheXMLExports)
{
    const RuleCase& test = GetParam();
    // The project never changes between these backups. With duplicate removal on, a version
    // without XML could be deleted as a copy of the one before it, and the listing would no longer
    // show the gap rule alone.
    setSettings({{"xmlLimit", test.xmlLimit}, {"removeDuplicates", 0}});
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});

    // The numbers must rise one by one, since whether a version gets XML depends on what the
    // earlier backups left in the folder.
    for (int number = 1; number <= test.versions; ++number)
        m_store.backupProject(project, versionFolder("Interview.fcp"), number, "");

    // Built in the order of the listing: by number, and within one number .fcp before .xml.
    std::vector<std::string> expected;
    for (int number = 1; number <= test.versions; ++number) {
        expected.push_back("Interview.0000" + std::to_string(number) + ".fcp");
        if (std::find(test.withXML.begin(), test.withXML.end(), number) != test.withXML.end())
            expected.push_back("Interview.0000" + std::to_string(number) + ".xml");
    }
    EXPECT_THAT(listing(versionFolder("Interview.fcp")), ElementsAreArray(expected));
}

// The smaller the positive limit, the wider the gap. At 1 or 2, two versions without XML must come
// first: versions 1 and 2 go without, 3 gets it, and the count starts again, giving 3, 6, 9. At 3
// or 4 one such version is enough, giving 2, 4, 6. From 5 upwards, and at -1, each version gets
// XML; at 0 none does.
INSTANTIATE_TEST_SUITE_P(Settings, XMLRuleTest,
                         testing::Values(RuleCase{1, 9, {3, 6, 9}}, RuleCase{2, 4, {3}}, RuleCase{3, 6, {2, 4, 6}},
                                         RuleCase{4, 3, {2}}, RuleCase{5, 3, {1, 2, 3}}, RuleCase{9, 3, {1, 2, 3}},
                                         RuleCase{-1, 2, {1, 2}}, RuleCase{0, 2, {}}));

// The message names the gap that the setting leads to, 2, and not the setting itself, which is 1.
// Version 1 has nothing below it, so the gap is not yet filled and the export is skipped.
TEST_F(VersionStoreTest, GapIsReportedWithItsValue)
{
    setSettings({{"xmlLimit", 1}});
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});

    m_store.backupProject(project, versionFolder("Interview.fcp"), 1, "");

    EXPECT_EQ(logCount("Skipping XML backup - backup gap set to 2."), 1u);
}

TEST_F(VersionStoreTest, DisabledXMLIsLoggedUnlessForced)
{
    setSettings({{"xmlLimit", 0}, {"removeDuplicates", 0}});
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});

    m_store.backupProject(project, versionFolder("Interview.fcp"), 1, "");
    EXPECT_EQ(logCount("XML backups disabled - skipping..."), 1u);

    // The last argument forces the export. The count below stays at 1 because logCount sees the
    // messages of both backups and the forced one must not add another.
    m_store.backupProject(project, versionFolder("Interview.fcp"), 2, "", false, true);
    EXPECT_EQ(logCount("XML backups disabled - skipping..."), 1u);
    EXPECT_THAT(listing(versionFolder("Interview.fcp")),
                ElementsAre("Interview.00001.fcp", "Interview.00002.fcp", "Interview.00002.xml"));
}

// Version 1 at this limit is skipped when not forced, as the gap test above shows, so the XML file
// here can only come from the last argument.
TEST_F(VersionStoreTest, ForceAlsoOverridesTheGap)
{
    setSettings({{"xmlLimit", 1}});
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});

    m_store.backupProject(project, versionFolder("Interview.fcp"), 1, "", false, true);

    EXPECT_THAT(listing(versionFolder("Interview.fcp")), ElementsAre("Interview.00001.fcp", "Interview.00001.xml"));
}

// A project size in bytes, whether a single sequence is asked for, and whether XML is expected.
struct SizeCase {
    std::uintmax_t size;
    bool chosenSequence;
    bool xmlStored;
};

class SizeLimitTest : public BackupTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(SizeLimitTest, ProjectsAtTheLimitGetXMLOnlyForAChosenSequence)
{
    const SizeCase& test = GetParam();
    // At 5 the gap rule lets each version have its XML, which leaves the size as the only reason
    // for skipping it.
    setSettings({{"xmlLimit", 5}});
    const std::string project = writeProjectOfSize("Big.fcp", test.size);
    serve({project});

    m_store.backupProject(project, versionFolder("Big.fcp"), 1, test.chosenSequence ? kSequences[0].uuid : "");

    EXPECT_EQ(fs::exists(versionFolder("Big.fcp") / "Big.00001.xml"), test.xmlStored);
    EXPECT_EQ(logCount("Skipping XML backup - file size limit met."), test.xmlStored ? 0u : 1u);
    // The size limit concerns the export alone; the project copy is made in all four cases.
    EXPECT_TRUE(fs::exists(versionFolder("Big.fcp") / "Big.00001.fcp"));
}

// 15728640 is 15 * 1024 * 1024. The limit itself already counts as too large: a whole-project
// export is skipped at that size and made at one byte less. With a chosen sequence both sizes get
// their XML.
INSTANTIATE_TEST_SUITE_P(FifteenMegabytes, SizeLimitTest,
                         testing::Values(SizeCase{15728640, false, false}, SizeCase{15728639, false, true},
                                         SizeCase{15728640, true, true}, SizeCase{15728639, true, true}));

TEST_F(VersionStoreTest, ASecondBackupOfTheSameNumberWritesOverNeitherFile)
{
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});
    m_store.backupProject(project, versionFolder("Interview.fcp"), 1, "");
    const std::string firstCopy = fileText(versionFolder("Interview.fcp") / "Interview.00001.fcp");
    const std::string firstXML = fileText(versionFolder("Interview.fcp") / "Interview.00001.xml");
    // The project text changes here and the next backup also asks for another sequence, so
    // overwriting either stored file would change its content. The temporary stream closes at the
    // end of the statement, which puts the new text on disk before the backup reads it.
    std::ofstream(project, std::ios::app) << "<!-- changed after the first backup -->\n";

    m_store.backupProject(project, versionFolder("Interview.fcp"), 1, kSequences[1].uuid);

    EXPECT_EQ(fileText(versionFolder("Interview.fcp") / "Interview.00001.fcp"), firstCopy);
    EXPECT_EQ(fileText(versionFolder("Interview.fcp") / "Interview.00001.xml"), firstXML);
    EXPECT_EQ(logCount("Skipping FCP project backup - file exists"), 1u);
    EXPECT_EQ(logCount("Skipping XML backup - file exists"), 1u);
}

// Stored files are read-only and no more readable than the project: a private project keeps its
// XML private too.
TEST_F(VersionStoreTest, StoredFilesAreReadOnlyWithTheProjectsOwnReaders)
{
    // The copy keeps the project's read bits and loses its write bits, and the XML gets the same
    // mode: 0644 becomes 0444, and 0640 becomes 0440.
    const struct {
        fs::perms project;
        fs::perms copy;
        fs::perms xml;
    } cases[] = {
        {fs::perms(0600), fs::perms(0400), fs::perms(0400)},
        {fs::perms(0644), fs::perms(0444), fs::perms(0444)},
        {fs::perms(0640), fs::perms(0440), fs::perms(0440)},
    };
    // One editor for every case: a second one would not get the editor's name while the first runs.
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});
    int number = 0;
    for (const auto& expected : cases) {
        // Each case needs a number of its own, since a backup under a number already stored skips
        // both files and would show the previous case's permissions.
        ++number;
        fs::permissions(project, expected.project);
        m_store.backupProject(project, versionFolder("Interview.fcp"), number, "");
        const std::string stem =
            (versionFolder("Interview.fcp") / ("Interview.0000" + std::to_string(number))).string();
        SCOPED_TRACE(number);
        EXPECT_EQ(fs::status(stem + ".fcp").permissions(), expected.copy);
        EXPECT_EQ(fs::status(stem + ".xml").permissions(), expected.xml);
        // The codes must be present even though the file ends up read-only, so marking and locking
        // have to happen in an order that allows both.
        EXPECT_EQ(finderCodes(stem + ".xml"), "XML /KeyG");
    }
}

// XML generated later, from the stored copy, is dated as that version and not as the moment it was
// made: retention decides by these dates.
TEST_F(VersionStoreTest, XMLMadeLaterForAStoredVersionTakesItsDate)
{
    const fs::path folder = versionFolder("Interview.fcp");
    // A version stored without XML, 40 days ago.
    const fs::path copy = writeProjectAt(fs::relative(folder / "Interview.00001.fcp", m_home.path()).string());
    // 24 * 40 hours is 40 days, far enough back that the moment of the export cannot be mistaken
    // for the date of the version.
    const auto versionDate = fs::last_write_time(copy) - std::chrono::hours(24 * 40);
    fs::last_write_time(copy, versionDate);
    serve({copy.string()});

    // The stored copy itself is passed as the project, under the number it already has, and the
    // export is forced. Only the XML file is new after this call.
    m_store.backupProject(copy.string(), folder.string(), 1, "", true, true);

    ASSERT_TRUE(fs::exists(folder / "Interview.00001.xml"));
    EXPECT_EQ(fs::last_write_time(folder / "Interview.00001.xml"), versionDate);
}

TEST_F(VersionStoreTest, AProjectThatIsALinkIsStoredAsTheFileItNames)
{
    const std::string real = writeProjectAt("Media/Interview.fcp");
    const fs::path link = m_home.file("Projects/Interview.fcp");
    fs::create_symlink(real, link);
    serve({real});

    m_store.backupProject(link.string(), versionFolder("Interview.fcp"), 1, "");
    // The text is read between the backup and the edit. If the stored version were a link to the
    // project, the edit would show through it and the last comparison would fail.
    const std::string stored = fileText(real);
    std::ofstream(real, std::ios::app) << "<!-- edited after the backup -->\n";

    const fs::path copy = versionFolder("Interview.fcp") / "Interview.00001.fcp";
    // symlink_status does not follow links. With plain status, a link to a regular file would pass
    // this check.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy)));
    EXPECT_EQ(fileText(copy), stored);
}

// At limit 1 neither version gets XML, because version 2 has only one version below it and the gap
// asks for two. With nothing but an identical project copy to keep, version 2 is the one removed
// and version 1 stays.
TEST_F(VersionStoreTest, UnchangedProjectWithoutXMLBeforeItLeavesNoSecondCopy)
{
    setSettings({{"xmlLimit", 1}, {"removeDuplicates", 1}});
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});
    m_store.backupProject(project, versionFolder("Interview.fcp"), 1, "");

    // Capturing starts after the first backup, so the text can only come from the second one.
    ConsoleCapture console;
    m_store.backupProject(project, versionFolder("Interview.fcp"), 2, "");

    EXPECT_THAT(listing(versionFolder("Interview.fcp")), ElementsAre("Interview.00001.fcp"));
    EXPECT_THAT(console.text(), HasSubstr("Attempting to remove duplicate file " +
                                          (versionFolder("Interview.fcp") / "Interview.00002.fcp").string() + "..."));
}

// The same two backups as in the test before, with only the removal setting changed, so the second
// copy staying is due to that setting.
TEST_F(VersionStoreTest, DuplicatesAreKeptWhenRemovalIsOff)
{
    setSettings({{"xmlLimit", 1}, {"removeDuplicates", 0}});
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});

    m_store.backupProject(project, versionFolder("Interview.fcp"), 1, "");
    m_store.backupProject(project, versionFolder("Interview.fcp"), 2, "");

    EXPECT_THAT(listing(versionFolder("Interview.fcp")), ElementsAre("Interview.00001.fcp", "Interview.00002.fcp"));
}

// Nothing is served here, so there is no export to be had. The failure is logged once and must not
// cost the user the project copy.
TEST_F(VersionStoreTest, WithoutFinalCutProTheCopyIsStillMade)
{
    const std::string project = writeProjectAt("Interview.fcp");

    m_store.backupProject(project, versionFolder("Interview.fcp"), 1, "");

    EXPECT_THAT(listing(versionFolder("Interview.fcp")), ElementsAre("Interview.00001.fcp"));
    EXPECT_EQ(logCount("Invalid XML data"), 1u);
}

// An empty answer must end just as a missing application does: one log message, the copy kept and
// no empty XML file left behind.
TEST_F(VersionStoreTest, EmptyReplyIsInvalidXMLData)
{
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});
    shapeNextReply("empty");

    m_store.backupProject(project, versionFolder("Interview.fcp"), 1, "");

    EXPECT_THAT(listing(versionFolder("Interview.fcp")), ElementsAre("Interview.00001.fcp"));
    EXPECT_EQ(logCount("Invalid XML data"), 1u);
}

TEST_F(VersionStoreTest, MalformedReplyIsRepairedAndStored)
{
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});
    shapeNextReply("malformed");

    m_store.backupProject(project, versionFolder("Interview.fcp"), 1, "");

    // The whole file is compared, so the repaired markup must also be indented and closed like any
    // other export.
    EXPECT_EQ(fileText(versionFolder("Interview.fcp") / "Interview.00001.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmeml version=\"5\">\n  <sequence>\n    <name/>\n  "
              "</sequence>\n</xmeml>\n");
}

// A version folder that cannot be made: every step says so and nothing else is touched.
TEST_F(VersionStoreTest, UnusableVersionFolderIsReportedAtEachStep)
{
    const std::string project = writeProjectAt("Interview.fcp");
    serve({project});
    // A regular file takes the place of a parent folder, so no directory can be created below it.
    std::ofstream(m_home.file("Blocked")) << "a file where the storage root should be";
    const std::string folder = (m_home.path() / "Blocked/Interview.fcp").string();

    m_store.backupProject(project, folder, 1, "");

    const auto messages = logMessages();
    // Only the start of each message is compared, since the text after the colon describes the
    // system's error. rfind with position 0 looks for a match at the very beginning and nowhere
    // else.
    const auto startsWith = [&](const std::string& prefix) {
        return std::count_if(messages.begin(), messages.end(),
                             [&](const std::string& message) { return message.rfind(prefix, 0) == 0; });
    };
    // Two, because the copy step and the XML step each try to make the folder and each report the
    // failure.
    EXPECT_EQ(startsWith("Error creating directory structure: "), 2);
    EXPECT_EQ(startsWith("Unable to copy project file " + project + " to " + folder + "/Interview.00001.fcp: "), 1);
    EXPECT_EQ(startsWith("Error writing XML file: "), 1);
    EXPECT_TRUE(m_storedFiles.empty());
    EXPECT_EQ(fileText(m_home.path() / "Blocked"), "a file where the storage root should be");
}

TEST_F(VersionStoreTest, BackupGapCountsTheVersionsWithoutXMLDirectlyBelow)
{
    const fs::path folder = versionFolder("Interview.fcp");
    fs::create_directories(folder);
    // Only the names matter to the count, not what the files contain. Versions 1 and 4 have XML;
    // 2, 3, 5 and 6 do not.
    for (const char* name : {"Interview.00001.xml", "Interview.00002.fcp", "Interview.00003.fcp", "Interview.00004.xml",
                             "Interview.00005.fcp", "Interview.00006.fcp"})
        std::ofstream(folder / name) << name;
    // This file is never written: the calculation needs the path for its name and does not read
    // the project.
    const std::string project = (m_home.path() / "Interview.fcp").string();

    using reelkeep::VersionStore;
    // Counting goes down from the number below the given one and stops at the first version with
    // XML. For 4 it passes 3 and 2 and stops at 1, giving 2; the XML of 4 itself plays no part.
    // For 5 it stops at 4 at once, giving 0.
    EXPECT_EQ(VersionStore::backupGapForProject(project, folder, 1), 0);
    EXPECT_EQ(VersionStore::backupGapForProject(project, folder, 2), 0);
    EXPECT_EQ(VersionStore::backupGapForProject(project, folder, 4), 2);
    EXPECT_EQ(VersionStore::backupGapForProject(project, folder, 5), 0);
    EXPECT_EQ(VersionStore::backupGapForProject(project, folder, 7), 2);
    // A missing folder is no error. None of the numbers 6 to 1 has XML there, so all six are
    // counted.
    EXPECT_EQ(VersionStore::backupGapForProject(project, folder / "missing", 7), 6);
}

} // namespace
} // namespace backup_test
