#include "TempHome.h"
#include "TestPaths.h"
#include "ToolRun.h"
#include "foundation/Settings.h"
#include "platform/plist/PropertyList.h"
#include "support/FWTask.h"
#include "watch/FWLaunchd.h"
#include "watch/JobDictionaries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

ToolResult watch(std::vector<std::string> arguments)
{
    return runTool(testpaths::toolsDir() / "reelkeep-watch", std::move(arguments));
}

struct UsageCase {
    std::vector<std::string> arguments;
    int status;
    const char* expectedError;
};

} // namespace

TEST(ReelkeepWatchCommand, UsageErrorsAndHelp)
{
    const TempHome home;
    const UsageCase cases[] = {
        {{}, 2, "reelkeep-watch: no command given"},
        {{"remove", "x.fcp"}, 2, "reelkeep-watch: unknown command 'remove'"},
        {{"add"}, 2, "reelkeep-watch: add needs a project file"},
        {{"list", "x.fcp"}, 2, "reelkeep-watch: list takes no files"},
        {{"add", "missing.fcp"}, 1, "reelkeep-watch: missing.fcp: no such project file"},
    };
    for (const UsageCase& usage : cases) {
        const ToolResult result = watch(usage.arguments);
        EXPECT_EQ(result.status, usage.status) << usage.expectedError;
        EXPECT_EQ(result.errors.rfind(usage.expectedError, 0), 0u) << result.errors;
    }
    const ToolResult help = watch({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("usage: reelkeep-watch add FILE...\n", 0), 0u) << help.output;
    EXPECT_EQ(watch({"--version"}).output, versionLine("reelkeep-watch"));
}

// The project goes on the list as the window puts it there, and the watcher job watches it.
TEST(ReelkeepWatchCommand, AddWatchesTheProjectAndLoadsTheWatcher)
{
    const TempHome home;
    const fs::path project = home.file("Movies/Film.fcp");
    std::ofstream(project) << "<xmeml version=\"5\"/>";

    const ToolResult added = watch({"add", project.string()});
    ASSERT_EQ(added.status, 0) << added.errors;
    EXPECT_EQ(added.output, "~/Movies/Film.fcp\n");
    EXPECT_EQ(watch({"add", project.string()}).output, "~/Movies/Film.fcp\n");
    EXPECT_EQ(watch({"list"}).output, "~/Movies/Film.fcp\n");

    const std::string jobFile = reelkeep::FWLaunchd::jobFile(reelkeep::JobNames::kWatcher, true, true).value();
    const auto job = platform::PropertyList::readFile(jobFile);
    ASSERT_TRUE(job && job->isDictionary()) << jobFile;
    EXPECT_EQ(*platform::valueForKey(*job->asDictionary(), "WatchPaths"),
              platform::PlistValue(platform::PlistArray{project.string()}));
    reelkeep::FWTask::runTask((testpaths::toolsDir() / "launchctl").string(),
                              std::vector<std::string>{"unload", jobFile});
}
