/*
 * Runs the built launchctl as a child process and compares its exit status, standard output and
 * standard error with what a user should see. The table holds exact texts for wrong usage and for
 * commands that have nothing to act on. Files that load refuses are checked more loosely, by the
 * prefix and the file name. The last test points the session bus address at a socket that does not
 * exist, to separate commands that need the bus from those that do not.
 */
#include "TempHome.h"
#include "TestPaths.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Compared in full by the table and as the opening of the --help output, so a change to the tool's
// wording has to be made here too.
const std::string kUsage = "usage: launchctl load PATH...\n"
                           "       launchctl unload PATH...\n"
                           "       launchctl remove LABEL\n"
                           "       launchctl list [LABEL]\n";
const std::string kTryHelp = "Try 'launchctl --help' for more information.\n";

ToolResult launchctl(std::vector<std::string> arguments)
{
    return runTool(testpaths::toolsDir() / "launchctl", std::move(arguments));
}

struct LaunchctlCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string output;
    std::string errors;
};

TEST(LaunchctlCommandTest, ArgumentsTable)
{
    TempHome home;
    const std::string notAJob = home.file("Library/LaunchAgents/notes.plist").string();
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // launchctl reads the file.
    std::ofstream(notAJob) << "not a property list";
    const std::string missing = home.file("Library/LaunchAgents/missing.plist").string();
    // Wrong usage exits with 2 and adds the usage text and the hint; a well-formed command that
    // fails exits with 1 and prints its reason alone.
    const std::vector<LaunchctlCase> cases = {
        {"version", {"--version"}, 0, versionLine("launchctl"), ""},
        {"no arguments", {}, 2, "", "launchctl: a command is needed\n" + kUsage + kTryHelp},
        {"unknown command", {"start", "x"}, 2, "", "launchctl: unknown command 'start'\n" + kUsage + kTryHelp},
        {"load without a path", {"load"}, 2, "", "launchctl: load needs at least one PATH\n" + kUsage + kTryHelp},
        {"remove without a label", {"remove"}, 2, "", "launchctl: remove takes one LABEL\n" + kUsage + kTryHelp},
        {"list of two labels",
         {"list", "a", "b"},
         2,
         "",
         "launchctl: list takes at most one LABEL\n" + kUsage + kTryHelp},
        {"list with nothing loaded", {"list"}, 0, "PID\tStatus\tLabel\n", ""},
        {"unload of a file never loaded",
         {"unload", missing},
         1,
         "",
         "launchctl: Error unloading: nothing is loaded from " + missing + "\n"},
        {"remove of a label never loaded",
         {"remove", "com.example.none"},
         1,
         "",
         "launchctl: Error removing: com.example.none is not loaded\n"},
    };
    for (const LaunchctlCase& row : cases) {
        SCOPED_TRACE(row.name);
        const ToolResult result = launchctl(row.arguments);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.output, row.output);
        EXPECT_EQ(result.errors, row.errors);
    }

    // Files the runner refuses, a folder among them: the reason names the file.
    for (const std::string& file : {missing, notAJob, home.file("Library/LaunchAgents").string()}) {
        const ToolResult result = launchctl({"load", file});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, "");
        // rfind with position 0 can match at the start alone, so this is a prefix test.
        EXPECT_EQ(result.errors.rfind("launchctl: ", 0), 0u) << result.errors;
        EXPECT_NE(result.errors.find(file), std::string::npos) << result.errors;
    }
}

TEST(LaunchctlCommandTest, HelpAndVersionNeedNoSessionBus)
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied at once, because setenv may invalidate the pointer getenv returned.
    const std::string saved = bus ? bus : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    const ToolResult help = launchctl({"--help"});
    const ToolResult version = launchctl({"--version"});
    // The counterpart to the other two: its failure shows that the bad address really reaches the
    // child.
    const ToolResult list = launchctl({"list"});
    ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);

    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.substr(0, kUsage.size()), kUsage);
    EXPECT_NE(help.output.find("Exit status:"), std::string::npos);
    EXPECT_EQ(help.errors, "");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, versionLine("launchctl"));
    EXPECT_EQ(list.status, 1);
    EXPECT_EQ(list.errors.rfind("launchctl: no session bus (", 0), 0u) << list.errors;
}

} // namespace
