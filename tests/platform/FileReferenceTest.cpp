/*
 * Checks that a reference made from a path can be reduced to 80 bytes and later turned back into
 * the path of the same file. Resolving goes through a helper that rebuilds the reference from its
 * bytes, so nothing else held by the original object can help. The bytes follow the file's
 * identity: edits keep them valid, while removal, replacement or another home makes them resolve
 * to nothing.
 */
#include "TempHome.h"

#include "platform/files/FileReference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using platform::FileReference;
namespace status = platform::status;

namespace {

namespace fs = std::filesystem;

class FileReferenceTest : public testing::Test {
protected:
    std::string makeFile(const std::string& relative, const std::string& contents = "project")
    {
        const fs::path path = m_home.file(relative);
        std::ofstream(path) << contents;
        // References resolve to real paths, so the expected path has its links resolved too. This
        // needs the file to exist, hence after the write.
        return fs::canonical(path).string();
    }

    // The reference as another process would see it: only its 80 bytes.
    static std::optional<std::string> resolvedFromBytes(const FileReference& reference)
    {
        auto copy = FileReference::fromBytes(reference.bytes());
        // Refused bytes and an unresolvable file both come out as nullopt here.
        return copy ? copy->path() : std::nullopt;
    }

    TempHome m_home;
};

TEST_F(FileReferenceTest, ResolvesBackToTheFileFromItsBytes)
{
    // The last name is 611 characters long below the home, while each of its parts stays within
    // the usual 255-byte limit for one name.
    for (const std::string& name :
         {std::string("Interview.fcp"), std::string("With spaces/and %20 and \xC3\xB8.fcp"),
          // Far beyond what 80 bytes could hold.
          std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(200, 'c') + "/Long.fcp"}) {
        const std::string path = makeFile(name);
        auto reference = FileReference::fromPath(path);
        ASSERT_TRUE(reference) << name;
        EXPECT_EQ(reference->bytes().size(), 80u);
        EXPECT_EQ(resolvedFromBytes(*reference), path);
    }
}

TEST_F(FileReferenceTest, ResolvesToTheRealPathOfALink)
{
    const std::string real = makeFile("Projects/Real.fcp");
    const fs::path link = m_home.path() / "Link.fcp";
    fs::create_symlink(real, link);
    auto reference = FileReference::fromPath(link.string());
    ASSERT_TRUE(reference);
    EXPECT_EQ(resolvedFromBytes(*reference), real);
}

TEST_F(FileReferenceTest, SurvivesChangesToTheFileItself)
{
    const std::string path = makeFile("Edited.fcp");
    auto reference = FileReference::fromPath(path);
    ASSERT_TRUE(reference);
    std::ofstream(path, std::ios::app) << " more";
    // Comes after the append, which needs the write permission that this takes away.
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_EQ(resolvedFromBytes(*reference), path);
}

TEST_F(FileReferenceTest, IsStaleOnceTheFileIsGoneOrReplaced)
{
    const std::string removed = makeFile("Removed.fcp");
    auto toRemoved = FileReference::fromPath(removed);
    ASSERT_TRUE(toRemoved);
    fs::remove(removed);
    EXPECT_EQ(resolvedFromBytes(*toRemoved), std::nullopt);

    const std::string replaced = makeFile("Replaced.fcp");
    auto toReplaced = FileReference::fromPath(replaced);
    ASSERT_TRUE(toReplaced);
    // The newer file is created while the old one still exists, so the two cannot share an inode.
    // The rename then puts it at the same path.
    fs::rename(makeFile("Newer.fcp", "another project"), replaced);
    EXPECT_EQ(resolvedFromBytes(*toReplaced), std::nullopt);
    // The newer file gets a reference of its own.
    auto toNewer = FileReference::fromPath(replaced);
    ASSERT_TRUE(toNewer);
    EXPECT_NE(toNewer->bytes(), toReplaced->bytes());
    EXPECT_EQ(resolvedFromBytes(*toNewer), replaced);
}

TEST_F(FileReferenceTest, NoReferenceToAMissingFile)
{
    EXPECT_EQ(FileReference::fromPath((m_home.path() / "Missing.fcp").string()).status(), status::fnfErr);
    // An empty path is reported as a missing file, not as a separate error.
    EXPECT_EQ(FileReference::fromPath("").status(), status::fnfErr);
}

TEST_F(FileReferenceTest, OnlyTheBytesOfAReferenceAreAccepted)
{
    auto reference = FileReference::fromPath(makeFile("Bytes.fcp"));
    ASSERT_TRUE(reference);
    const auto& bytes = reference->bytes();
    EXPECT_FALSE(FileReference::fromBytes(std::span(bytes.data(), 79)));
    auto foreign = bytes;
    // Flipping every bit of the first byte is sure to change it, while the length stays right.
    foreign[0] ^= 0xFF;
    EXPECT_FALSE(FileReference::fromBytes(foreign));
}

TEST_F(FileReferenceTest, ResolvesOnlyThroughTheCatalogueOfItsHome)
{
    auto reference = FileReference::fromPath(makeFile("Mine.fcp"));
    ASSERT_TRUE(reference);
    // The file itself still exists, so only the change of home can make the lookup fail.
    TempHome otherUser;
    EXPECT_EQ(resolvedFromBytes(*reference), std::nullopt);
}

} // namespace
