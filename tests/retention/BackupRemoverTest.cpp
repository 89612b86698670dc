#include "retention/BackupRemover.h"

#include "VersionStoreFixture.h"
#include "history/ChangelistCacheFile.h"
#include "platform/files/AtomicFile.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

using namespace reelkeep;
using platform::PlistArray;
using platform::PlistDictionary;
namespace fs = std::filesystem;

namespace {

class BackupRemoverTest : public VersionStoreFixture {
protected:
    void SetUp() override
    {
        VersionStoreFixture::SetUp();
        m_folder = storageRoot() / "Film.fcp";
        const auto now = std::chrono::system_clock::now();
        // Each file contains its own name, so a test can still tell which file it was after a
        // rename in the Trash.
        for (const char* name : {"Film.00001.fcp", "Film.00001.xml", "Film.00002.fcp", "Film.00002.xml"})
            makeFile(m_folder / name, now, name);
    }

    fs::path cacheFile() const { return reelkeep::ChangelistCacheFile::pathForProject(m_folder.string()).value(); }

    void writeCache(const PlistDictionary& cache) const
    {
        // No cache exists at the start of a test, so its folder is created before the file is
        // written.
        fs::create_directories(cacheFile().parent_path());
        ASSERT_TRUE(platform::PropertyList::writeFile(cacheFile(), platform::PlistValue(cache)));
    }

    static platform::PlistValue xmlRecord(const std::string& line)
    {
        return PlistDictionary{{"type", "xml"}, {"changelist", PlistArray{line}}};
    }

    fs::path m_folder;
    BackupRemover m_remover;
};

} // namespace

TEST_F(BackupRemoverTest, TrashingAnXmlVersionTrashesItsProjectCopyToo)
{
    // A file of the same name is already in the Trash, so the move has to find a free name and
    // must not overwrite it.
    makeFile(trash() / "Film.00001.xml", std::chrono::system_clock::now(), "older trash");
    m_remover.removeBackup(m_folder / "Film.00001.xml", 0);

    EXPECT_EQ(namesIn(m_folder), (std::set<std::string>{"Film.00002.fcp", "Film.00002.xml"}));
    EXPECT_EQ(namesIn(trash()), (std::set<std::string>{"Film.00001.xml", "Film.00001 2.xml", "Film.00001.fcp"}));
    std::string moved;
    ASSERT_TRUE(platform::readWholeFile((trash() / "Film.00001 2.xml").string(), moved));
    // The contents show that the numbered name went to the file just moved, while the older one
    // kept its place.
    EXPECT_EQ(moved, "Film.00001.xml");
    const auto messages = logMessages();
    // The two messages differ: the requested file is logged as "Removing backup", the copy that
    // goes with it as plain "Removing".
    EXPECT_EQ(logCount("Removing backup " + (m_folder / "Film.00001.xml").string()), 1u);
    EXPECT_EQ(logCount("Removing " + (m_folder / "Film.00001.fcp").string()), 1u);
    EXPECT_EQ(logCount("Unable to move file to Trash"), 0u);
}

TEST_F(BackupRemoverTest, DeletionRemovesBothFilesAndTheEmptiedFolder)
{
    // The first removal leaves version 2, so the folder stays. After the second only .DS_Store is
    // left, which does not count as content, and the folder goes with it.
    makeFile(m_folder / ".DS_Store", std::chrono::system_clock::now());
    m_remover.removeBackup(m_folder / "Film.00001.xml", 1);
    EXPECT_EQ(namesIn(m_folder), (std::set<std::string>{".DS_Store", "Film.00002.fcp", "Film.00002.xml"}));
    m_remover.removeBackup(m_folder / "Film.00002.xml", 1);
    EXPECT_FALSE(fs::exists(m_folder));
    EXPECT_FALSE(fs::exists(trash()));
}

TEST_F(BackupRemoverTest, ACopyRemovedBeforeItsXmlIsReportedAndNothingElseHappens)
{
    // Removing a copy does not take its XML along. The XML's own removal then looks for the
    // missing copy, logs one failure and still moves the XML.
    m_remover.removeBackup(m_folder / "Film.00001.fcp", 0);
    m_remover.removeBackup(m_folder / "Film.00001.xml", 0);
    EXPECT_EQ(logCount("Unable to move file to Trash"), 1u);
    EXPECT_EQ(namesIn(trash()), (std::set<std::string>{"Film.00001.fcp", "Film.00001.xml"}));

    // Neither of these files exists. The calls must leave version 2 alone, and the missing XML
    // must not be announced as being removed.
    m_remover.removeBackup(m_folder / "Film.00001.fcp", 1);
    m_remover.removeBackup(m_folder / "Film.00009.xml", 0);
    EXPECT_EQ(logCount("Removing backup " + (m_folder / "Film.00009.xml").string()), 0u);
    EXPECT_EQ(namesIn(m_folder), (std::set<std::string>{"Film.00002.fcp", "Film.00002.xml"}));
}

TEST_F(BackupRemoverTest, ADeletionFailureIsLoggedWithTheReason)
{
    // With the copy already gone, deleting the XML fails on its partner, which provokes the
    // message without changing any permissions.
    m_remover.removeBackup(m_folder / "Film.00001.fcp", 1);
    m_remover.removeBackup(m_folder / "Film.00001.xml", 1);
    const auto messages = logMessages();
    const std::string prefix = "Unable to remove file: ";
    const auto failure = std::find_if(messages.begin(), messages.end(),
                                      [&](const std::string& message) { return message.rfind(prefix, 0) == 0; });
    // Stops the test here if there is no such message, because the next line dereferences the
    // iterator.
    ASSERT_NE(failure, messages.end());
    // Only the path is looked for, since the rest of the reason is worded by the system.
    EXPECT_NE(failure->find((m_folder / "Film.00001.fcp").string()), std::string::npos) << *failure;
    EXPECT_EQ(namesIn(m_folder), (std::set<std::string>{"Film.00002.fcp", "Film.00002.xml"}));
}

TEST_F(BackupRemoverTest, TheCacheIsRepairedBeforeTheFileGoes)
{
    // Film.00001.xml is the base of the history. Once it goes, the next record takes over "(Base
    // version)" in place of its own line, while the third record and the version stamp stay as
    // they are.
    writeCache({{"version", "1.0.0"},
                {"Film.00001.xml", xmlRecord("(Base version)")},
                {"Film.00002.xml", xmlRecord("Clip A added")},
                {"Film.00003.xml", xmlRecord("Clip B added")}});
    m_remover.removeBackup(m_folder / "Film.00001.xml", 0);

    const auto cache = ChangelistCacheFile::read(cacheFile());
    ASSERT_TRUE(cache);
    const PlistDictionary expected{{"version", "1.0.0"},
                                   {"Film.00002.xml", xmlRecord("(Base version)")},
                                   {"Film.00003.xml", xmlRecord("Clip B added")}};
    EXPECT_EQ(*cache, expected);
}

TEST_F(BackupRemoverTest, AnUnreadableCacheDoesNotStopTheRemoval)
{
    fs::create_directories(cacheFile().parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // removal reads it.
    std::ofstream(cacheFile()) << "not a property list";
    m_remover.removeBackup(m_folder / "Film.00002.xml", 0);
    EXPECT_EQ(namesIn(trash()), (std::set<std::string>{"Film.00002.fcp", "Film.00002.xml"}));
    std::string contents;
    ASSERT_TRUE(platform::readWholeFile(cacheFile().string(), contents));
    // A cache that cannot be read is left exactly as it was, neither replaced nor deleted.
    EXPECT_EQ(contents, "not a property list");
}

TEST_F(BackupRemoverTest, OnlyEmptyFoldersAreRemoved)
{
    struct Case {
        std::vector<std::string> items;
        bool removed;
    };
    // Only .DS_Store is overlooked. Another hidden file counts as content, so the last case keeps
    // its folder.
    const Case cases[] = {
        {{}, true},
        {{".DS_Store"}, true},
        {{"notes.txt"}, false},
        {{".DS_Store", ".hidden"}, false},
    };
    for (const Case& c : cases) {
        const fs::path folder = m_home.path() / "folder";
        fs::create_directories(folder);
        for (const std::string& item : c.items)
            makeFile(folder / item, std::chrono::system_clock::now());
        EXPECT_EQ(m_remover.removeEmptyFolder(folder), c.removed) << c.items.size();
        EXPECT_EQ(fs::exists(folder), !c.removed);
        // Clears a folder that was kept, so its items do not spill over into the next case.
        fs::remove_all(folder);
    }
    // A folder that does not exist gives false, as nothing was removed.
    EXPECT_FALSE(m_remover.removeEmptyFolder((m_home.path() / "missing").string()));
}
