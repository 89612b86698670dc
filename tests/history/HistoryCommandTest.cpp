#include "TempHome.h"
#include "TestPaths.h"
#include "platform/ChildProcess.h"
#include "platform/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct CommandResult {
    int status = -1;
    std::string output;
    std::string errors;
};

std::string readAll(platform::UniqueFd fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = ::read(fd.get(), buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(count));
    return text;
}

CommandResult runHistory(std::vector<std::string> arguments)
{
    platform::ChildProcess process((testpaths::toolsDir() / "reelkeep-history").string(), std::move(arguments));
    process.setStandardOutput(platform::ChildProcess::Stream::Pipe);
    process.setStandardError(platform::ChildProcess::Stream::Pipe);
    CommandResult result;
    if (!process.start())
        return result;
    result.output = readAll(process.takeStandardOutput());
    result.errors = readAll(process.takeStandardError());
    result.status = process.waitUntilExit();
    return result;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// A version folder of three XML versions made from real exports, and a fourth version whose XML
// was never generated.
class HistoryCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path samples = testpaths::xmemlSamplesDir();
        REQUIRE_SAMPLE(samples);
        m_folder = m_home.path() / "Versions" / "Fade.fcp";
        fs::create_directories(m_folder);
        const char* exports[] = {"Fade inn.xml", "Fade ut.xml", "Fade inn og ut.xml"};
        for (int version = 1; version <= 4; ++version) {
            const std::string stem = "Fade.0000" + std::to_string(version);
            std::ofstream(m_folder / (stem + ".fcp")) << "project " << version;
            if (version <= 3)
                fs::copy_file(samples / exports[version - 1], m_folder / (stem + ".xml"));
        }
    }

    fs::path cacheFile() const
    {
        return m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Caches/Fade.fcp.cache.plist";
    }

    TempHome m_home;
    fs::path m_folder;
};

} // namespace

TEST_F(HistoryCommandTest, PrintsTheVersionsNewestFirstAndKeepsTheCache)
{
    const CommandResult first = runHistory({m_folder.string()});
    ASSERT_EQ(first.status, 0) << first.errors;

    std::vector<std::string> versions;
    std::vector<std::string> output = lines(first.output);
    for (const std::string& line : output) {
        if (line.rfind("Version ", 0) == 0)
            versions.push_back(line);
        else
            EXPECT_EQ(line.rfind("  ", 0), 0u) << line;
    }
    EXPECT_EQ(versions, (std::vector<std::string>{"Version 00004", "Version 00003", "Version 00002", "Version 00001"}));
    ASSERT_GE(output.size(), 2u);
    EXPECT_EQ(output[1], "  XML copy 00004 not generated");
    EXPECT_EQ(output.back(), "  (Base version)");

    // The same cache file the window uses, stamped with the bundle's version.
    const auto cache = platform::PropertyList::readFile(cacheFile());
    ASSERT_TRUE(cache && cache->isDictionary());
    const auto info = platform::PropertyList::readFile((testpaths::bundleDir() / "Contents/Info.plist").string());
    ASSERT_TRUE(info && info->isDictionary());
    EXPECT_EQ(cache->find("version")->stringValue(), info->find("CFBundleVersion")->stringValue());
    EXPECT_EQ(cache->asDictionary()->size(), 8u);

    struct stat before {};
    ASSERT_EQ(stat(cacheFile().c_str(), &before), 0);
    const CommandResult second = runHistory({m_folder.string()});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.output, first.output);
    struct stat after {};
    ASSERT_EQ(stat(cacheFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(HistoryCommandTest, PrintsTheRecordsAsJson)
{
    const CommandResult result = runHistory({"--json", m_folder.string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output.rfind("[{\"changelist\":[\"XML copy 00004 not generated\"],\"date\":\"", 0), 0u)
        << result.output;
    EXPECT_NE(result.output.find("\"file\":\"" + (m_folder / "Fade.00001.xml").string() + "\""), std::string::npos);
    EXPECT_NE(result.output.find("\"type\":\"xml\",\"version\":\"00001\"}]"), std::string::npos);
}

TEST_F(HistoryCommandTest, ARelativeFolderIsRecordedByItsFullPath)
{
    const fs::path previous = fs::current_path();
    fs::current_path(m_folder.parent_path());
    const CommandResult result = runHistory({"--json", "Fade.fcp/"});
    fs::current_path(previous);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.output.find("\"file\":\"" + (m_folder / "Fade.00004.fcp").string() + "\""), std::string::npos);
    EXPECT_TRUE(fs::exists(cacheFile()));
}

TEST_F(HistoryCommandTest, FailuresGoToStandardErrorWithStatusOne)
{
    const CommandResult missing = runHistory({(m_home.path() / "nowhere").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.output.empty());
    EXPECT_NE(missing.errors.find("is not a folder"), std::string::npos) << missing.errors;

    // No caches folder can be made where a file stands in its way.
    fs::create_directories(m_home.path() / "Library/Application Support/Fernwick");
    std::ofstream(m_home.path() / "Library/Application Support/Fernwick/Reelkeep") << "in the way";
    const CommandResult failed = runHistory({m_folder.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.output.empty());
    EXPECT_EQ(failed.errors, "Unable to load cache. Reelkeep was unable to determine version information.\n");

    const CommandResult usage = runHistory({});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.errors.find("usage: reelkeep-history [--json] FOLDER"), std::string::npos);
}
