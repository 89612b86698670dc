#include "TempHome.h"
#include "TestPaths.h"
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <poll.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct CommandResult {
    int status = -1;
    std::string output;
    std::string errors;
};

// Reads both pipes at once, so that a full one never stalls the tool.
CommandResult runDiff(std::vector<std::string> arguments)
{
    platform::ChildProcess process((testpaths::toolsDir() / "reelkeep-diff").string(), std::move(arguments));
    process.setStandardOutput(platform::ChildProcess::Stream::Pipe);
    process.setStandardError(platform::ChildProcess::Stream::Pipe);
    CommandResult result;
    if (!process.start())
        return result;
    platform::UniqueFd output = process.takeStandardOutput();
    platform::UniqueFd errors = process.takeStandardError();
    std::vector<pollfd> open{{output.get(), POLLIN, 0}, {errors.get(), POLLIN, 0}};
    while (!open.empty() && ::poll(open.data(), open.size(), -1) > 0) {
        for (auto entry = open.begin(); entry != open.end();) {
            char buffer[4096];
            const ssize_t count = entry->revents ? ::read(entry->fd, buffer, sizeof buffer) : -2;
            if (count > 0)
                (entry->fd == output.get() ? result.output : result.errors).append(buffer, static_cast<size_t>(count));
            entry = count == 0 || count == -1 ? open.erase(entry) : entry + 1;
        }
    }
    result.status = process.waitUntilExit();
    return result;
}

class ReelkeepDiffTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(testpaths::toolsDir() / "reelkeep-diff"))
            GTEST_SKIP() << "reelkeep-diff is not built";
        REQUIRE_SAMPLE(testpaths::xmemlSamplesDir() / "enabled.xml");
        REQUIRE_SAMPLE(testpaths::xmemlSamplesDir() / "disabled.xml");
        fs::create_directories(m_folder);
        fs::copy_file(testpaths::xmemlSamplesDir() / "enabled.xml", m_older);
        fs::copy_file(testpaths::xmemlSamplesDir() / "disabled.xml", m_newer);
    }

    TempHome m_home;
    fs::path m_folder = m_home.path() / "Versions" / "Film.fcp";
    fs::path m_older = m_folder / "Film.00001.xml";
    fs::path m_newer = m_folder / "Film.00002.xml";
};

TEST_F(ReelkeepDiffTest, printsTheChangelistOneLineEach)
{
    const CommandResult result = runDiff({m_older.string(), m_newer.string()});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, "Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav disabled\n"
                             "Sequence Sequence 03 removed\n"
                             "Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed\n"
                             "File AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed\n"
                             "Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed\n"
                             "File AUXMP_RSM014012_SIGNS_OF_LIFE.wav removed\n");
    EXPECT_EQ(result.errors, "");

    EXPECT_EQ(runDiff({m_newer.string(), m_newer.string()}).output, "No change\n");
}

TEST_F(ReelkeepDiffTest, printsTheVersionRecordAsJson)
{
    const CommandResult result = runDiff({"--json", m_older.string(), m_newer.string()});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output.rfind("{\"changelist\":[\"Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav disabled\",", 0), 0u)
        << result.output;
    EXPECT_NE(result.output.find(",\"file\":\"" + m_newer.string() +
                                 "\",\"size\":\"15.85 KB\",\"type\":\"xml\","
                                 "\"version\":\"00002\"}\n"),
              std::string::npos)
        << result.output;
}

TEST_F(ReelkeepDiffTest, relativePathsAndProjectFilesAreRecordedAsTheChangelistDoes)
{
    std::ofstream(m_folder / "Film.00003.fcp") << "project";
    const fs::path previous = fs::current_path();
    fs::current_path(m_folder);
    const CommandResult result = runDiff({"--json", "Film.00002.xml", "Film.00003.fcp"});
    fs::current_path(previous);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output.rfind("{\"changelist\":[\"XML copy 00003 not generated\"],", 0), 0u) << result.output;
    EXPECT_NE(result.output.find("\"file\":\"" + (m_folder / "Film.00003.fcp").string() + "\""), std::string::npos);
}

TEST_F(ReelkeepDiffTest, aFileThatCannotBeReadOrParsedFailsWithTheLoggedMessage)
{
    const fs::path missing = m_folder / "Film.00009.xml";
    const CommandResult unreadable = runDiff({m_older.string(), missing.string()});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(unreadable.output, "");
    EXPECT_EQ(unreadable.errors, "Unable to load data: " + missing.string() + ": No such file or directory\n");

    std::ofstream(m_folder / "Film.00003.xml") << "<xmeml><sequence>";
    const CommandResult malformed = runDiff({m_older.string(), (m_folder / "Film.00003.xml").string()});
    EXPECT_EQ(malformed.status, 1);
    EXPECT_EQ(malformed.errors, "Unable to load XML document\n");

    const CommandResult malformedOlder = runDiff({(m_folder / "Film.00003.xml").string(), m_newer.string()});
    EXPECT_EQ(malformedOlder.status, 1);
    EXPECT_EQ(malformedOlder.errors, "Unable to load prev XML document\n");
}

TEST_F(ReelkeepDiffTest, wrongArgumentsShowTheUsage)
{
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {m_older.string()}, {"--verbose", m_older.string(), m_newer.string()}}) {
        const CommandResult result = runDiff(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.errors, "usage: reelkeep-diff [--json] OLD NEW\n");
    }
    const CommandResult other = runDiff({m_older.string(), (m_folder / "notes.txt").string()});
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.errors,
              "reelkeep-diff: " + (m_folder / "notes.txt").string() + " is neither an XML export nor a project file\n");
}

} // namespace
