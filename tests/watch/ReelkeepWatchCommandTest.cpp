#include "TempHome.h"
#include "TestPaths.h"
#include "ToolRun.h"
#include "foundation/Settings.h"
#include "platform/plist/PropertyList.h"
#include "support/FWTask.h"
#include "watch/FWLaunchd.h"
#include "watch/JobDictionaries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

ToolResult watch(std::vector<std::string> arguments)
{
    return runTool(testpaths::toolsDir() / "reelkeep-watch", std::move(arguments));
}

std::string watcherJobFile() { return reelkeep::FWLaunchd::jobFile(reelkeep::JobNames::kWatcher, true, true).value(); }

void unloadWatcher()
{
    reelkeep::FWTask::runTask((testpaths::toolsDir() / "launchctl").string(),
                              std::vector<std::string>{"unload", watcherJobFile()});
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
        {{"forget", "x.fcp"}, 2, "reelkeep-watch: unknown command 'forget'"},
        {{"add"}, 2, "reelkeep-watch: add needs a project file or folder"},
        {{"remove"}, 2, "reelkeep-watch: remove takes one project file"},
        {{"remove", "a.fcp", "b.fcp"}, 2, "reelkeep-watch: remove takes one project file"},
        {{"remove", "x.fcp"}, 1, "reelkeep-watch: x.fcp: not a watched project; see reelkeep-watch list"},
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
    EXPECT_EQ(help.output.rfind("usage: reelkeep-watch add FILE|FOLDER...\n", 0), 0u) << help.output;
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

    const auto job = platform::PropertyList::readFile(watcherJobFile());
    ASSERT_TRUE(job && job->isDictionary()) << watcherJobFile();
    EXPECT_EQ(*platform::valueForKey(*job->asDictionary(), "WatchPaths"),
              platform::PlistValue(platform::PlistArray{project.string()}));
    unloadWatcher();
}

// A settings file that cannot be read is left alone, and a list that was not saved is not watched.
TEST(ReelkeepWatchCommand, AnUnsavableWatchListFailsAndWritesNoJob)
{
    const TempHome home;
    const fs::path project = home.file("Movies/Film.fcp");
    std::ofstream(project) << "<xmeml version=\"5\"/>";
    const std::string settings = home.file("Library/Preferences/com.fernwick.Reelkeep.plist").string();
    std::ofstream(settings) << "not a property list";

    const ToolResult added = watch({"add", project.string()});

    EXPECT_EQ(added.status, 1);
    EXPECT_EQ(added.errors, "reelkeep-watch: " + settings + ": the file cannot be read, so it was left as it is\n");
    EXPECT_EQ(added.output, "");
    EXPECT_EQ(readAll(settings), "not a property list");
    EXPECT_FALSE(fs::exists(watcherJobFile()));
}

// Four streams of additions at once, as scripts or several windows make them: every project stays.
TEST(ReelkeepWatchCommand, ParallelAdditionsLoseNoProject)
{
    const TempHome home;
    constexpr int kStreams = 4;
    constexpr int kProjectsPerStream = 20;
    std::vector<std::string> expected;
    for (int stream = 0; stream < kStreams; ++stream) {
        for (int index = 0; index < kProjectsPerStream; ++index) {
            const std::string name = "Movies/S" + std::to_string(stream) + "-" + std::to_string(index) + ".fcp";
            std::ofstream(home.file(name)) << "<xmeml version=\"5\"/>";
            expected.push_back("~/" + name);
        }
    }

    std::vector<ToolResult> results(expected.size());
    std::vector<std::thread> streams;
    for (int stream = 0; stream < kStreams; ++stream) {
        streams.emplace_back([&, stream] {
            for (int index = 0; index < kProjectsPerStream; ++index) {
                const std::size_t slot = static_cast<std::size_t>(stream * kProjectsPerStream + index);
                results[slot] = watch({"add", (home.path() / expected[slot].substr(2)).string()});
            }
        });
    }
    for (std::thread& thread : streams)
        thread.join();

    for (const ToolResult& result : results)
        EXPECT_EQ(result.status, 0) << result.errors;
    std::istringstream listed(watch({"list"}).output);
    std::vector<std::string> watched;
    for (std::string line; std::getline(listed, line);)
        watched.push_back(line);
    std::sort(watched.begin(), watched.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(watched, expected);
    unloadWatcher();
}

// A folder adds the projects inside it as a drop does; remove takes one off by its name or its
// path; an empty list says so.
TEST(ReelkeepWatchCommand, AddAFolderRemoveAProjectAndAnEmptyList)
{
    const TempHome home;
    const std::string none = "No project is watched; add one with reelkeep-watch add FILE.\n";
    EXPECT_EQ(watch({"list"}).output, none);
    fs::create_directories(home.file("Movies/Shoot/Day 2"));
    std::ofstream(home.file("Movies/Shoot/Film.fcp")) << "<xmeml version=\"5\"/>";
    std::ofstream(home.file("Movies/Shoot/Day 2/Trailer.fcp")) << "<xmeml version=\"5\"/>";
    std::ofstream(home.file("Movies/Shoot/notes.txt")) << "not a project";

    const ToolResult added = watch({"add", home.file("Movies/Shoot").string()});
    ASSERT_EQ(added.status, 0) << added.errors;
    std::istringstream listed(added.output);
    std::vector<std::string> watched;
    for (std::string line; std::getline(listed, line);)
        watched.push_back(line);
    std::sort(watched.begin(), watched.end());
    EXPECT_EQ(watched, (std::vector<std::string>{"~/Movies/Shoot/Day 2/Trailer.fcp", "~/Movies/Shoot/Film.fcp"}));

    const ToolResult byName = watch({"remove", "Trailer.fcp"});
    EXPECT_EQ(byName.status, 0) << byName.errors;
    EXPECT_EQ(byName.output, "~/Movies/Shoot/Film.fcp\n");
    const ToolResult byPath = watch({"remove", home.file("Movies/Shoot/Film.fcp").string()});
    EXPECT_EQ(byPath.status, 0) << byPath.errors;
    EXPECT_EQ(byPath.output, none);
    EXPECT_EQ(watch({"list"}).output, none);
    unloadWatcher();
}
