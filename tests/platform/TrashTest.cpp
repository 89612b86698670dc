/*
 * Checks moving items to a Trash folder, where the item goes under files/ and a .trashinfo with
 * its old path goes under info/. The tests read and decode that record as a file manager would, so
 * a wrong escape shows up as a wrong path. A taken name gets a number, a folder moves with its
 * contents, and a missing item gives a failure and leaves no record.
 */
#include "platform/desktop/Trash.h"

#include "TempHome.h"
#include "platform/files/AtomicFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;
using namespace platform;

namespace {

std::string text(const fs::path& path)
{
    std::string contents;
    // The result is dropped, so an absent file reads as empty text, which the test of taken names
    // relies on.
    readWholeFile(path.string(), contents);
    return contents;
}

void write(const fs::path& path, const std::string& contents)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

std::string percentDecoded(const std::string& escaped)
{
    std::string plain;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // Needs two characters after the sign; a percent sign too near the end is kept as it is.
        // "%C3%A9" becomes the two bytes of é in UTF-8.
        if (escaped[i] == '%' && i + 2 < escaped.size()) {
            plain += static_cast<char>(std::stoi(escaped.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            plain += escaped[i];
        }
    }
    return plain;
}

// What a file manager does to put an item back: the path of its .trashinfo, decoded.
fs::path restoredPath(const fs::path& info)
{
    std::smatch match;
    // Kept in a variable because the match points into this string and is read afterwards.
    const std::string contents = text(info);
    // The leading newline ties Path= to the start of a line. With no such line the result is an
    // empty path.
    if (!std::regex_search(contents, match, std::regex("\nPath=([^\n]*)\n")))
        return {};
    return percentDecoded(match[1].str());
}

class TrashTest : public testing::Test {
protected:
    fs::path trash() const { return m_home.path() / ".local/share/Trash"; }
    TempHome m_home;
};

TEST_F(TrashTest, AnItemGoesUnderFilesWithAnInfoAFileManagerCanRestoreFrom)
{
    // Mixes accents, blanks, an apostrophe, # and a percent sign, each of which has to be escaped
    // in the record.
    const fs::path item = m_home.path() / "Projects/Été 100% #1/Dan's Cut.fcp";
    write(item, "version 7");

    const auto trashed = recycleItem(item.string(), trash().string());

    ASSERT_TRUE(trashed);
    EXPECT_EQ(*trashed, (trash() / "files/Dan's Cut.fcp").string());
    EXPECT_FALSE(fs::exists(item));
    EXPECT_EQ(text(*trashed), "version 7");
    const fs::path info = trash() / "info/Dan's Cut.fcp.trashinfo";
    // Matches the whole record, so the order of its lines and the final newline count too.
    EXPECT_TRUE(std::regex_match(text(info), std::regex("\\[Trash Info\\]\nPath=/[A-Za-z0-9/._~%-]+\n"
                                                        "DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
        << text(info);
    // The percent sign itself becomes %25, or decoding would take it for the start of an escape.
    // Slashes stay plain.
    EXPECT_NE(text(info).find("/Projects/%C3%89t%C3%A9%20100%25%20%231/Dan%27s%20Cut.fcp"), std::string::npos);

    ASSERT_EQ(restoredPath(info), item);
    fs::rename(*trashed, restoredPath(info));
    EXPECT_EQ(text(item), "version 7");
}

// A name is free only when neither files/ nor info/ holds it.
TEST_F(TrashTest, ATakenNameInFilesOrInfoGivesTheNextNumber)
{
    const struct {
        const char* description;
        bool takenInFiles;
        bool takenInInfo;
    } cases[] = {{"left in files", true, false}, {"left in info", false, true}, {"in both", true, true}};
    for (const auto& taken : cases) {
        SCOPED_TRACE(taken.description);
        // The round before left "Cut 2.fcp" behind, which would push the next item on to another
        // number.
        fs::remove_all(trash());
        if (taken.takenInFiles)
            write(trash() / "files/Cut.fcp", "older");
        if (taken.takenInInfo)
            write(trash() / "info/Cut.fcp.trashinfo", "older entry");
        const fs::path item = m_home.path() / "Cut.fcp";
        // Written anew in each round, because recycling moved the last one away.
        write(item, "newer");

        const auto trashed = recycleItem(item.string(), trash().string());

        ASSERT_TRUE(trashed);
        // Numbering starts at 2 and goes before the extension.
        EXPECT_EQ(*trashed, (trash() / "files/Cut 2.fcp").string());
        EXPECT_EQ(restoredPath(trash() / "info/Cut 2.fcp.trashinfo"), item);
        // The older entries keep their contents, and a side that was free stays without an entry.
        EXPECT_EQ(text(trash() / "files/Cut.fcp"), taken.takenInFiles ? "older" : "");
        EXPECT_EQ(text(trash() / "info/Cut.fcp.trashinfo"), taken.takenInInfo ? "older entry" : "");
    }
}

TEST_F(TrashTest, AFolderGoesWholeAndAMissingItemLeavesNoInfo)
{
    write(m_home.path() / "Versions/Cut.fcp/Cut.00001.xml", "1");
    const auto trashed = recycleItem((m_home.path() / "Versions/Cut.fcp").string(), trash().string());
    ASSERT_TRUE(trashed);
    EXPECT_EQ(text(fs::path(*trashed) / "Cut.00001.xml"), "1");
    // The Trash did not exist before, so these are the permissions it was created with: access for
    // its owner only.
    EXPECT_EQ(fs::status(trash()).permissions(), fs::perms::owner_all);

    const std::string gone = (m_home.path() / "Versions/Gone.fcp").string();
    const auto missing = recycleItem(gone, trash().string());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.failure().path, gone);
    EXPECT_EQ(missing.failure().text(), "Could not move " + gone + " to the Trash: " + std::strerror(ENOENT));
    // A record without its item would offer a restore that cannot work.
    EXPECT_FALSE(fs::exists(trash() / "info/Gone.fcp.trashinfo"));
}

} // namespace
