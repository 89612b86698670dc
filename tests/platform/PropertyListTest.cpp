#include "platform/PropertyList.h"

#include "TempHome.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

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
    plist_free(dict);
    auto value = PropertyList::fromBytes(std::string_view(bytes, length));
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
    EXPECT_FALSE(PropertyList::writeFile((home.path() / "missing/x.plist").string(), PlistDictionary{}));
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(home.path() / "prefs"))
        ++entries;
    EXPECT_EQ(entries, 1);
}
