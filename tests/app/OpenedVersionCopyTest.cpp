/*
 * Checks how a stored, read-only version is turned into a copy the editor can open and change. The
 * tests call copyForOpening on a version in a temporary home and compare the returned path, or the
 * path in the failure. An untouched copy is handed out again, while an edited one is kept and a
 * new name is used beside it.
 */
#include "app/OpenedVersionCopy.h"

#include "TempHome.h"
#include "platform/files/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using reelkeep::OpenedVersionCopy;

namespace {

class OpenedVersionCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::writeFileAtomically(m_stored, "version 7"));
        fs::permissions(m_stored, fs::perms::owner_read | fs::perms::group_read);
    }

    std::string opened(const std::string& name) const
    {
        return (m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Opened Versions" / name).string();
    }

    TempHome m_home;
    const std::string m_stored = m_home.file("Versions/Garage.fcp/Garage.00007.xml").string();
};

TEST_F(OpenedVersionCopyTest, AWritableCopyIsOpenedAgainUntilItIsChanged)
{
    const auto first = OpenedVersionCopy::copyForOpening(m_stored);
    ASSERT_TRUE(first) << first.failure().text();
    // The version number loses its leading zeros and the .xml becomes .fcp: Garage.00007.xml opens
    // as "Garage (version 7).fcp".
    EXPECT_EQ(*first, opened("Garage (version 7).fcp"));
    EXPECT_NE(fs::status(*first).permissions() & fs::perms::owner_write, fs::perms::none);

    const auto again = OpenedVersionCopy::copyForOpening(m_stored);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *first);

    std::ofstream(*first) << "edited in the editor";
    const auto fresh = OpenedVersionCopy::copyForOpening(m_stored);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(*fresh, opened("Garage (version 7) 2.fcp"));
}

TEST_F(OpenedVersionCopyTest, ACopyThatCannotBeMadeNamesWhatStoodInTheWay)
{
    const std::string folder = opened("");
    // Cuts the final slash, so that a plain file can stand exactly where the folder is needed.
    const std::string taken = folder.substr(0, folder.size() - 1);
    ASSERT_TRUE(platform::writeFileAtomically(m_home.file(taken).string(), "a file, not a folder"));
    const auto blocked = OpenedVersionCopy::copyForOpening(m_stored);
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.failure().path, taken);
    EXPECT_NE(blocked.failure().text(), blocked.failure().what);

    // With the obstacle gone, the missing version is what remains to make the second call fail.
    fs::remove(taken);
    const std::string gone = m_home.file("Versions/Garage.fcp/Garage.00008.xml").string();
    const auto missing = OpenedVersionCopy::copyForOpening(gone);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.failure().path, gone);
}

} // namespace
