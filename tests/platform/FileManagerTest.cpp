/*
 * Runs file operations against a scratch home holding one file and one folder, and checks both
 * outcomes. A refused operation must give a failure whose path, errno number and wording match its
 * table row, and must leave the sources in place. Successful operations are chained, so later
 * steps use what earlier ones made. Listing a folder is checked in two forms, one that reports an
 * unreadable folder and one that returns an empty list for it.
 */
#include "platform/files/FileManager.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace platform;

namespace {

class FileManagerTest : public ::testing::Test {
protected:
    // Runs before each test body on a new fixture object, so a test can count on these two items
    // being there.
    void SetUp() override
    {
        fs::create_directories(path("folder"));
        std::ofstream(path("file")) << "contents";
    }
    std::string path(const std::string& name) const { return (m_home.path() / name).string(); }

    TempHome m_home;
};

// Every failing operation names the path that failed and words the system's reason once.
TEST_F(FileManagerTest, FailureNamesThePathThatFailed)
{
    const std::string file = path("file");
    const std::string folder = path("folder");
    const std::string missing = path("missing");
    struct Case {
        const char* name;
        // Held as a callable so that it runs inside the loop, under the trace name of its row.
        std::function<Outcome()> operation;
        // The side at fault: the destination when it already exists, the source when it is missing
        // or of the wrong kind.
        std::string path;
        int number;
        std::string text;
    };
    // The wording differs by operation: a copy of a missing item names the source alone, while a
    // move names both paths even then. A file copied onto itself counts as an existing
    // destination.
    const Case cases[] = {
        {"copy onto an existing item", [&] { return FileManager::copyItem(file, folder); }, folder, EEXIST,
         "Could not copy " + file + " to " + folder + ": File exists"},
        {"copy of a missing item", [&] { return FileManager::copyItem(missing, path("copy")); }, missing, ENOENT,
         "Could not copy " + missing + ": No such file or directory"},
        {"atomic copy of a folder", [&] { return FileManager::copyFileAtomically(folder, path("copy")); }, folder,
         EISDIR, "Could not copy " + folder + " to " + path("copy") + ": Is a directory"},
        {"atomic copy onto an existing file", [&] { return FileManager::copyFileAtomically(file, file); }, file, EEXIST,
         "Could not copy " + file + " to " + file + ": File exists"},
        {"move of a missing item", [&] { return FileManager::moveItem(missing, path("moved")); }, missing, ENOENT,
         "Could not move " + missing + " to " + path("moved") + ": No such file or directory"},
        {"move onto an existing item", [&] { return FileManager::moveItem(file, folder); }, folder, EEXIST,
         "Could not move " + file + " to " + folder + ": File exists"},
        {"removal of a missing item", [&] { return FileManager::removeItem(missing); }, missing, ENOENT,
         "Could not remove " + missing + ": No such file or directory"},
        {"folder where a file is", [&] { return FileManager::createDirectory(file); }, file, ENOTDIR,
         "Could not create the folder " + file + ": Not a directory"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Outcome outcome = test.operation();
        // Stops here on an unexpected success, since the lines below read the failure.
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.failure().path, test.path);
        EXPECT_EQ(outcome.failure().number, test.number);
        EXPECT_EQ(outcome.failure().text(), test.text);
    }
    // Nothing of the sources was touched by the failures.
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(fs::is_directory(folder));
    // Two of the failed copies aimed at this path, so nothing partial may remain there.
    EXPECT_FALSE(fs::exists(path("copy")));
}

TEST_F(FileManagerTest, SuccessCarriesNoFailure)
{
    EXPECT_TRUE(FileManager::copyItem(path("file"), path("folder/copy")));
    EXPECT_TRUE(FileManager::copyFileAtomically(path("file"), path("atomic")));
    EXPECT_TRUE(FileManager::moveItem(path("atomic"), path("moved")));
    EXPECT_TRUE(FileManager::createDirectory(path("a/b/c")));
    // Repeating the call succeeds: a folder that already exists is no error, unlike a file at that
    // path.
    EXPECT_TRUE(FileManager::createDirectory(path("a/b/c")));
    EXPECT_TRUE(FileManager::removeItem(path("a")));
    const Result<std::vector<std::string>> names = FileManager::readDirectory(m_home.path().string());
    ASSERT_TRUE(names);
    // Searches for the name because the order of a directory listing is not fixed.
    EXPECT_NE(std::find(names->begin(), names->end(), "moved"), names->end());
    EXPECT_EQ(FileManager::contentsOfDirectory(path("folder")), std::vector<std::string>{"copy"});
}

// An unreadable folder is a failure for readDirectory and nothing for the walks.
TEST_F(FileManagerTest, UnreadableFolder)
{
    const Result<std::vector<std::string>> names = FileManager::readDirectory(path("missing"));
    ASSERT_FALSE(names);
    EXPECT_EQ(names.failure().path, path("missing"));
    EXPECT_EQ(names.failure().text(), "Could not read the folder " + path("missing") + ": No such file or directory");
    EXPECT_TRUE(FileManager::contentsOfDirectory(path("missing")).empty());
}

} // namespace
