/*
 * Checks how desktop entries are loaded, turned into command lines and found by identifier. The
 * tests write small .desktop files into a temporary home and compare the resulting argument lists
 * one by one, so a quoting mistake shows up as a wrong split. The lookup tests also set
 * XDG_DATA_DIRS and go through Workspace to reach the bundle path that the winning entry names.
 */
#include "WorkspaceTestSupport.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/process/ProgramSearch.h"
#include "platform/desktop/Workspace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::DesktopEntry;
using testing::ElementsAre;
using workspace_test::EnvironmentVariable;

namespace {

namespace fs = std::filesystem;
using CommandLines = std::vector<std::vector<std::string>>;

// One Exec line, the files handed to it and the expected result, with one inner list per program
// start. The argument "ENTRY" stands for the path of the entry file, which is known only once the
// test runs.
struct ExecCase {
    const char* exec;
    std::vector<std::string> files;
    CommandLines expected;
};

class DesktopEntryExecTest : public testing::TestWithParam<ExecCase> {
protected:
    TempHome m_home;
};

TEST_P(DesktopEntryExecTest, ExpandsTheExecLine)
{
    const fs::path file = m_home.file("entry.desktop");
    // The second group has an Exec line of its own, so a reader that let later groups override the
    // first would return /bin/false.
    std::ofstream(file) << "# comment\n[Desktop Entry]\nName=Editor\nIcon=editor-icon\nExec=" << GetParam().exec
                        << "\n[Desktop Action New]\nExec=/bin/false\n";
    auto entry = DesktopEntry::load(file.string());
    ASSERT_TRUE(entry);
    auto commandLines = entry->commandLines(GetParam().files);
    ASSERT_TRUE(commandLines);
    CommandLines expected = GetParam().expected;
    for (auto& argv : expected)
        for (auto& argument : argv)
            if (argument == "ENTRY")
                argument = file.string();
    EXPECT_EQ(*commandLines, expected);
}

// %F puts all files into one command, while %f starts one command per file, or a single one
// without the argument when there are no files. The four backslashes become two through the file's
// escapes and one through the quoting. Single quotes do not quote, so they stay around /f, and a
// field code inside double quotes stays literal. %i expands to two arguments, while %d and %m
// vanish. \s turns into a blank before the line is split, hence two arguments in the last case.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopEntryExecTest,
    testing::Values(
        ExecCase{"/bin/true %F", {"/a", "/b c"}, {{"/bin/true", "/a", "/b c"}}},
        ExecCase{"/bin/true --open %f", {"/a", "/b"}, {{"/bin/true", "--open", "/a"}, {"/bin/true", "--open", "/b"}}},
        ExecCase{"/bin/true %f", {}, {{"/bin/true"}}},
        ExecCase{"/bin/true %U", {"/x y/\xC3\xA9"}, {{"/bin/true", "file:///x%20y/%C3%A9"}}},
        ExecCase{"/bin/true --file=%f", {"/a"}, {{"/bin/true", "--file=/a"}}},
        // Quoting: escaped quotes, dollar and backslash (doubled once more by the file's own escapes).
        ExecCase{R"("/bin/true" "a \"q\" \$HOME \\\\" '%f' 100%%)",
                 {"/f"},
                 {{"/bin/true", R"(a "q" $HOME \)", "'/f'", "100%"}}},
        ExecCase{"/bin/true \"%F\" %i %c %k %d %m",
                 {"/f"},
                 {{"/bin/true", "%F", "--icon", "editor-icon", "Editor", "ENTRY"}}},
        ExecCase{"/bin/true\\s--spaced", {}, {{"/bin/true", "--spaced"}}}));

TEST(DesktopEntryTest, RefusesExecLinesItCannotRun)
{
    TempHome home;
    // An unclosed quote, a missing program given by path, an empty line and a name that is not on
    // the PATH. Loading succeeds for each of them; only commandLines refuses.
    for (const char* exec : {"\"/bin/true", "/no/such/program %F", "", "no-such-program-anywhere"}) {
        const fs::path file = home.file("broken.desktop");
        std::ofstream(file) << "[Desktop Entry]\nExec=" << exec << "\n";
        auto entry = DesktopEntry::load(file.string());
        ASSERT_TRUE(entry);
        EXPECT_FALSE(entry->commandLines({"/f"})) << exec;
    }
    const fs::path noExec = home.file("no-exec.desktop");
    std::ofstream(noExec) << "[Desktop Entry]\nName=X\n";
    // An entry without Exec also loads and fails later, whereas a file without the [Desktop Entry]
    // group fails to load at all.
    EXPECT_FALSE(DesktopEntry::load(noExec.string())->commandLines({}));
    const fs::path noGroup = home.file("no-group.desktop");
    std::ofstream(noGroup) << "Exec=/bin/true\n";
    EXPECT_FALSE(DesktopEntry::load(noGroup.string()));
}

TEST(DesktopEntryTest, ProgramsWithoutAFolderAreFoundOnThePath)
{
    TempHome home;
    const fs::path bin = home.path() / "bin";
    fs::create_directories(bin);
    // The program is never started here; it only has to be an executable file in the first folder
    // of the PATH.
    workspace_test::writeRecorder(bin / "editor", home.path() / "unused");
    EnvironmentVariable path("PATH", bin.string() + ":/usr/bin:/bin");
    const fs::path file = home.file("entry.desktop");
    std::ofstream(file) << "[Desktop Entry]\nExec=editor %F\n";
    EXPECT_THAT(*DesktopEntry::load(file.string())->commandLines({"/f"}),
                ElementsAre(ElementsAre((bin / "editor").string(), "/f")));
    EXPECT_EQ(platform::pathOfProgram("editor"), (bin / "editor").string());
}

TEST(DesktopEntryTest, QuotedArgumentsComeBackUnchanged)
{
    TempHome home;
    // Holds blanks, double quotes, a dollar sign, a backslash and a real tab, which precedes
    // "here".
    const std::string awkward = "/opt/My \"Apps\"/$HOME/back\\slash/tab\there";
    const fs::path file = home.file("entry.desktop");
    // The same text takes two encodings: quoting plus escapes for Exec, escapes alone for a plain
    // value. The added leading blank checks that a value's first blank survives the reading.
    std::ofstream(file) << "[Desktop Entry]\nExec=/bin/true " << DesktopEntry::quotedExecArgument(awkward)
                        << " %F\nX-Bundle-Path=" << DesktopEntry::escapedValue(" " + awkward) << "\n";
    auto entry = DesktopEntry::load(file.string());
    ASSERT_TRUE(entry);
    EXPECT_THAT(*entry->commandLines({}), ElementsAre(ElementsAre("/bin/true", awkward)));
    EXPECT_EQ(entry->value("X-Bundle-Path"), " " + awkward);
}

class DesktopEntryLookupTest : public testing::Test {
protected:
    // The list mixes in a relative folder and a trailing slash: the first must be ignored and the
    // second must not end up doubled in the result.
    DesktopEntryLookupTest()
        : m_dataDirs("XDG_DATA_DIRS",
                     (m_home.path() / "system1").string() + ":relative:" + (m_home.path() / "system2/").string())
    {
    }

    void writeEntry(const std::string& folder, const std::string& id, const std::string& body)
    {
        std::ofstream(m_home.file(folder + "/applications/" + id + ".desktop")) << "[Desktop Entry]\n" << body;
    }

    // Declared before m_dataDirs, whose initializer reads its path; swapping the two would use the
    // home before it is built.
    TempHome m_home;
    EnvironmentVariable m_dataDirs;
};

TEST_F(DesktopEntryLookupTest, FoldersFollowTheDesktopsOrder)
{
    EXPECT_THAT(DesktopEntry::applicationFolders(), ElementsAre((m_home.path() / ".local/share/applications").string(),
                                                                (m_home.path() / "system1/applications").string(),
                                                                (m_home.path() / "system2/applications").string()));
}

TEST_F(DesktopEntryLookupTest, TheUsersEntryComesFirstAndHidingOneHidesTheRest)
{
    writeEntry("system2", "org.example.Editor", "Exec=/bin/true\nX-Bundle-Path=/system/Editor.app\n");
    EXPECT_EQ(platform::Workspace::absolutePathForAppBundleWithIdentifier("org.example.Editor"), "/system/Editor.app");

    writeEntry(".local/share", "org.example.Editor", "Exec=/bin/true\nX-Bundle-Path=/home/Editor.app\n");
    EXPECT_EQ(platform::Workspace::absolutePathForAppBundleWithIdentifier("org.example.Editor"), "/home/Editor.app");

    // Writing replaces the user's entry, while the one in system2 is still there. The lookup must
    // stop at the hidden entry instead of falling through to the system's.
    writeEntry(".local/share", "org.example.Editor", "Hidden=true\n");
    EXPECT_EQ(platform::Workspace::absolutePathForAppBundleWithIdentifier("org.example.Editor"), std::nullopt);
    EXPECT_EQ(platform::Workspace::absolutePathForAppBundleWithIdentifier("org.example.Missing"), std::nullopt);
    EXPECT_EQ(platform::Workspace::absolutePathForAppBundleWithIdentifier("../system2/applications/org.example.Editor"),
              std::nullopt);
}

} // namespace
