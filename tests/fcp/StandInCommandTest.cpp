/*
 * Runs fcp-standin as a separate process and compares its exit status, standard output and
 * standard error. Misuse of the command line is expected to end with status 2 and the usage text,
 * a command that fails with status 1 and a single message. The tests share the fixture's home
 * folder and session bus, and an instance that a command leaves running is stopped by the
 * fixture's TearDown.
 */
#include "StandInFixture.h"
#include "ToolRun.h"

#include <cstdlib>

namespace {

using namespace standin_test;

// Compared byte for byte in each misuse row and at the start of the help output, so a change to
// the tool's usage text must be repeated here.
const std::string kUsage = "usage: fcp-standin install [--version V]\n"
                           "       fcp-standin serve [FILE...]\n"
                           "       fcp-standin open|close|save FILE...\n"
                           "       fcp-standin edit FILE NEW-CONTENT-FILE\n"
                           "       fcp-standin list\n"
                           "       fcp-standin quit\n";
const std::string kTryHelp = "Try 'fcp-standin --help' for more information.\n";

// Keeps standard output and standard error apart, which runStandIn does not: that one pipes
// standard output only.
ToolResult standIn(std::vector<std::string> arguments) { return runTool(executable(), std::move(arguments)); }

struct StandInCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string output;
    std::string errors;
};

class StandInCommandTest : public StandInTest {};

TEST_F(StandInCommandTest, ArgumentsTable)
{
    // This is the resolved absolute path. The table opens the file as "Film.xml", but list is
    // expected to print this full path.
    const std::string project = writeProject("Film.xml", {{"sequence-1", "UUID-1", "Main"}});
    // The relative names in the table, such as "Film.xml" and ".", resolve against this folder,
    // which each child process inherits.
    const CurrentFolder home(m_home.path());
    const std::vector<StandInCase> cases = {
        {"version", {"--version"}, 0, versionLine("fcp-standin"), ""},
        {"no arguments", {}, 2, "", "fcp-standin: a command is needed\n" + kUsage + kTryHelp},
        {"unknown command", {"export"}, 2, "", "fcp-standin: unknown command 'export'\n" + kUsage + kTryHelp},
        {"unknown option", {"--verbose"}, 2, "", "fcp-standin: unknown command '--verbose'\n" + kUsage + kTryHelp},
        {"open without a file", {"open"}, 2, "", "fcp-standin: open needs at least one FILE\n" + kUsage + kTryHelp},
        {"edit without its content file",
         {"edit", "Film.xml"},
         2,
         "",
         "fcp-standin: edit takes FILE and NEW-CONTENT-FILE\n" + kUsage + kTryHelp},
        {"list with a file", {"list", "Film.xml"}, 2, "", "fcp-standin: list takes no arguments\n" + kUsage + kTryHelp},
        {"install with a stray word",
         {"install", "7.0"},
         2,
         "",
         "fcp-standin: install takes only --version V\n" + kUsage + kTryHelp},
        {"list with none running",
         {"list"},
         1,
         "",
         "fcp-standin: the stand-in is not running; start it with 'fcp-standin serve'.\n"},
        {"open a missing file", {"open", "Gone.xml"}, 1, "", "fcp-standin: Gone.xml: file not found (error -43).\n"},
        {"open a folder", {"open", "."}, 1, "", "fcp-standin: .: is a folder, not a project file.\n"},
        {"open a real project", {"open", "Film.xml"}, 0, "", ""},
        {"list it", {"list"}, 0, project + "\n", ""},
        {"save a missing file", {"save", "Gone.xml"}, 1, "", "fcp-standin: Gone.xml: file not found (error -43).\n"},
        {"close it", {"close", "Film.xml"}, 0, "", ""},
        {"quit", {"quit"}, 0, "", ""},
    };
    for (const StandInCase& row : cases) {
        // Names the row in any failure message. The checks below do not stop the loop, so one
        // failed open can also make the rows that depend on it fail.
        SCOPED_TRACE(row.name);
        const ToolResult result = standIn(row.arguments);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.output, row.output);
        EXPECT_EQ(result.errors, row.errors);
    }
}

TEST_F(StandInCommandTest, AFileThatIsNotAProjectIsNamedWithTheReason)
{
    const std::string notes = m_home.file("notes.txt").string();
    std::ofstream(notes) << "not a project";
    const ToolResult result = standIn({"open", notes});
    EXPECT_EQ(result.status, 1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The reason after the path is left open.
    EXPECT_EQ(result.errors.rfind("fcp-standin: " + notes + ": ", 0), 0u) << result.errors;
    EXPECT_EQ(standIn({"list"}).output, "") << "nothing was opened";
}

TEST_F(StandInCommandTest, HelpIsOnStandardOutputAndKeepsTheTestHookOut)
{
    for (const char* help : {"--help", "-h"}) {
        const ToolResult result = standIn({help});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output.substr(0, kUsage.size()), kUsage);
        EXPECT_NE(result.output.find("Exit status:"), std::string::npos);
        // next-reply is the command that the fixture's shapeNextReply sends to prepare a reply for
        // tests; users must not see it in the help.
        EXPECT_EQ(result.output.find("next-reply"), std::string::npos);
        EXPECT_EQ(result.errors, "");
    }
}

TEST_F(StandInCommandTest, WithoutASessionBusItSaysSo)
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A copy is needed because the pointer from getenv may no longer be valid once setenv changes
    // the variable.
    const std::string saved = bus ? bus : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (m_home.path() / "no-bus").string()).c_str(), 1);
    // The child inherits the bus address just set, a socket path inside the home folder where no
    // bus listens. The old address is put back before the checks, since TearDown in this process
    // needs the real bus.
    const ToolResult result = standIn({"open", writeProject("Film.xml", {})});
    ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors.rfind("fcp-standin: no session bus (", 0), 0u) << result.errors;
    // Only the start and end of the message are fixed; the text in the brackets varies with the
    // cause.
    EXPECT_TRUE(result.errors.ends_with("); run inside a desktop session or under dbus-run-session.\n"))
        << result.errors;
}

} // namespace
