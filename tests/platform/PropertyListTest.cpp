/*
 * Exercises reading, writing and updating property lists. Values written as XML must come back
 * equal, and binary input must give the same kinds of values. Input that is damaged, too large,
 * too deeply nested or that refers to itself must give no value. An update reads the file, lets a
 * callback change the dictionary and writes it back, so the tests compare the file before and
 * after a refusal to see that it was left alone.
 */
#include "platform/plist/PropertyList.h"

#include "platform/plist/PlistBytesCheck.h"

#include "DamagedFiles.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;

namespace {

// Covers the value types with awkward members: a negative integer, an empty array inside a
// dictionary inside an array, and data holding both a zero byte and 255.
PlistValue sample()
{
    PlistDictionary dict;
    dict["storagePath"] = "~/Movies/Versions";
    dict["xmlLimit"] = -3;
    dict["noProcess"] = true;
    dict["ratio"] = 0.5;
    dict["date"] = PlistDate(std::chrono::seconds(1273669402));
    dict["filelist"] = PlistArray{PlistDictionary{{"path", "~/Interview.fcp"}, {"sequences", PlistArray{}}}};
    dict["data"] = PlistData{0, 1, 2, 255};
    return dict;
}

} // namespace

TEST(PropertyList, XmlRoundTripKeepsEveryType)
{
    TempHome home;
    const std::string path = home.file("Library/Preferences/test.plist");
    ASSERT_TRUE(PropertyList::writeFile(path, sample()));
    auto read = PropertyList::readFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, sample());
    // Checks the date as text too, since a round trip alone would miss an error made the same way
    // in both directions: 1273669402 seconds is 13:03:22 UTC on 12 May 2010.
    EXPECT_NE(PropertyList::toXml(sample()).find("<date>2010-05-12T13:03:22Z</date>"), std::string::npos);
}

TEST(PropertyList, ReadsBinaryEncoding)
{
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "xmlLimit", plist_new_uint(7));
    plist_dict_set_item(dict, "storagePath", plist_new_string("/Volumes/Media"));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bytes, &length);
    // Frees the items as well, which the dictionary owns once they are set in it. The encoded
    // bytes are a separate buffer and stay valid.
    plist_free(dict);
    auto value = PropertyList::fromBytes(std::string_view(bytes, length));
    // The buffer goes before the value is looked at, so the value must hold its own copies of the
    // text.
    plist_to_bin_free(bytes);
    ASSERT_TRUE(value && value->isDictionary());
    EXPECT_EQ(integerForKey(*value->asDictionary(), "xmlLimit", 0), 7);
    EXPECT_EQ(stringForKey(*value->asDictionary(), "storagePath", ""), "/Volumes/Media");
}

TEST(PropertyList, DamagedOrMissingFilesReadAsNone)
{
    TempHome home;
    const std::string damaged = home.file("damaged.plist");
    std::ofstream(damaged) << "<plist><dict><key>a</key>";
    EXPECT_FALSE(PropertyList::readFile(damaged));
    EXPECT_FALSE(PropertyList::readFile(home.file("missing.plist")));
    // Creates the file with no bytes in it, a different case from a file that is missing.
    std::ofstream(home.file("empty.plist"));
    EXPECT_FALSE(PropertyList::readFile(home.file("empty.plist")));
}

TEST(PropertyList, WritesReplaceWholeAndLeaveNoTemporaryFiles)
{
    TempHome home;
    const std::string path = home.file("prefs/keep.plist");
    ASSERT_TRUE(PropertyList::writeFile(path, PlistDictionary{{"a", 1}}));
    ASSERT_TRUE(PropertyList::writeFile(path, PlistDictionary{{"a", 2}}));
    EXPECT_EQ(integerForKey(*PropertyList::readFile(path)->asDictionary(), "a", 0), 2);
    // The parent folder does not exist, and writing does not create it.
    EXPECT_FALSE(PropertyList::writeFile((home.path() / "missing/x.plist").string(), PlistDictionary{}));
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(home.path() / "prefs"))
        ++entries;
    // Only keep.plist may be left after two writes to it.
    EXPECT_EQ(entries, 1);
}

TEST(PropertyList, DamagedFilesReadAsNoneAndAreNeverReplaced)
{
    const std::string good = PropertyList::toXml(sample());
    for (damaged::Kind kind : damaged::allKinds()) {
        // A new home for each kind keeps one damaged item from affecting the next.
        TempHome home;
        const auto path = home.path() / "Library/Preferences/damaged.plist";
        damaged::write(kind, path, good);
        // Taken before any read, so that a change made by the reads would show as well.
        const std::string before = damaged::snapshot(path);
        EXPECT_FALSE(PropertyList::readFile(path)) << damaged::name(kind);
        EXPECT_FALSE(PropertyList::readDictionaryFile(path)) << damaged::name(kind);
        EXPECT_FALSE(PropertyList::updateDictionaryFile(path, [](PlistDictionary& dict) {
            dict["xmlLimit"] = 2;
            // The callback asks for the write, so if it ran, its change would show in the snapshot
            // comparison.
            return true;
        })) << damaged::name(kind);
        EXPECT_EQ(damaged::snapshot(path), before) << damaged::name(kind);
    }
}

TEST(PropertyList, FilesAboveTheSizeLimitAreRefusedUnread)
{
    TempHome home;
    const std::string path = home.file("huge.plist");
    std::ofstream(path) << PropertyList::toXml(sample());
    // Growing a file with truncate fills it with zero bytes, so it begins with a valid list and is
    // exactly one byte over the limit.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(PropertyList::kMaxFileBytes) + 1), 0);
    EXPECT_FALSE(PropertyList::readFile(path));
}

TEST(PropertyList, NestingUpToTheLimitIsReadInBothEncodings)
{
    // Builds depth arrays around one text: the starting value counts as the first, and the loop
    // adds depth - 1 more. A depth of 3 gives [[["leaf"]]].
    auto nested = [](size_t depth) {
        PlistValue value = PlistArray{"leaf"};
        for (size_t i = 1; i < depth; ++i)
            value = PlistArray{value};
        return value;
    };
    // Goes through libplist directly, so that binary lists deeper than the reader accepts can be
    // made for the test.
    auto binary = [](const std::string& xml) {
        plist_t root = nullptr;
        plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
        char* bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &bytes, &length);
        plist_free(root);
        std::string result(bytes, length);
        plist_to_bin_free(bytes);
        return result;
    };
    const struct {
        size_t depth;
        // The last two rows sit on either side of the limit, so an off-by-one in either encoding
        // shows.
        bool readable;
    } cases[] = {{1, true}, {kMaxPlistDepth, true}, {kMaxPlistDepth + 1, false}};
    for (const auto& c : cases) {
        const std::string xml = PropertyList::toXml(nested(c.depth));
        EXPECT_EQ(PropertyList::fromBytes(xml).has_value(), c.readable) << c.depth;
        EXPECT_EQ(PropertyList::fromBytes(binary(xml)).has_value(), c.readable) << c.depth;
    }
}

TEST(PropertyList, BinaryListsThatPointOutsideThemselvesOrInACircleAreRefused)
{
    // One array at offset 8 holding itself; offset table at 10; sizes of one byte.
    std::string circle = std::string("bplist00") + '\xA1' + '\x00' + '\x08';
    // The counts and offsets in the trailer are 8-byte big-endian numbers, so a small value sits
    // in the last byte of its field, as at 15 and 31.
    std::string trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = 1;  // one object
    trailer[31] = 10; // offset table
    EXPECT_FALSE(PropertyList::fromBytes(circle + trailer));
    std::string outside = trailer;
    // The whole input is 11 + 32 = 43 bytes, so an offset table at 100 lies past its end.
    outside[31] = 100;
    EXPECT_FALSE(PropertyList::fromBytes(circle + outside));
}

TEST(PropertyList, AnUpdateThatCannotBeDoneNamesTheFileAndTheReasonAndChangesNothing)
{
    TempHome home;
    const std::string present = home.file("present.plist").string();
    ASSERT_TRUE(PropertyList::writeFile(present, PlistDictionary{{"a", 1}}));
    const std::string locked = home.file("locked.plist").string();
    ASSERT_TRUE(PropertyList::writeFile(locked, PlistDictionary{{"a", 1}}));
    // A symbolic link stands where the lock file belongs. The update must refuse to follow it,
    // which gives ELOOP, even though the link's target exists.
    std::filesystem::create_symlink(present, locked + ".lock");
    const struct {
        std::string path;
        PropertyList::MissingFile missing;
        // Zero when the refusal does not come from a system call, in which case the reason is the
        // update's own text.
        int number;
        std::string reason;
    } cases[] = {
        {home.file("missing.plist").string(), PropertyList::MissingFile::Refuse, 0, "the file is missing"},
        {locked, PropertyList::MissingFile::Create, ELOOP,
         "cannot open the lock file " + locked + ".lock: " + std::strerror(ELOOP)},
    };
    for (const auto& c : cases) {
        const Outcome updated = PropertyList::updateDictionaryFile(
            c.path,
            [](PlistDictionary& dict) {
                dict["a"] = 2;
                return true;
            },
            c.missing);
        ASSERT_FALSE(updated) << c.path;
        EXPECT_EQ(updated.failure().path, c.path);
        EXPECT_EQ(updated.failure().number, c.number) << c.path;
        EXPECT_EQ(updated.failure().text(), c.path + ": " + c.reason);
    }
    EXPECT_FALSE(std::filesystem::exists(home.file("missing.plist")));
    // The locked file could be read all along, so this shows that the new value was not written
    // without the lock.
    EXPECT_EQ(PropertyList::readDictionaryFile(locked), (PlistDictionary{{"a", 1}}));
}
