#include "platform/plist/DefaultsStore.h"

#include "platform/plist/PropertyList.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace platform;

TEST(DefaultsStore, RegisteredDefaultsLieBeneathTheFileAndAreNeverWritten)
{
    TempHome home;
    const std::string path = home.file("Library/Preferences/com.example.plist");
    DefaultsStore store(path);
    store.registerDefaults({{"xmlLimit", 5}, {"firstRun", true}});
    EXPECT_EQ(store.objectForKey("xmlLimit")->integerValue(), 5);
    EXPECT_FALSE(store.objectForKey("filelist"));

    ASSERT_TRUE(store.setObject("firstRun", false));
    auto file = PropertyList::readFile(path);
    ASSERT_TRUE(file);
    // Only the key that was set is in the file; xmlLimit, which was merely registered, must not
    // leak into it.
    EXPECT_EQ(*file, PlistValue(PlistDictionary{{"firstRun", false}}));
    EXPECT_FALSE(store.objectForKey("firstRun")->boolValue());
}

TEST(DefaultsStore, ASetKeepsWhatAnotherProcessWrote)
{
    TempHome home;
    const std::string path = home.file("Library/Preferences/com.example.plist");
    DefaultsStore store(path);
    ASSERT_TRUE(store.setObject("a", 1));
    ASSERT_TRUE(PropertyList::writeFile(path, PlistDictionary{{"a", 1}, {"b", 2}}));
    ASSERT_TRUE(store.setObject("c", 3));
    EXPECT_EQ(store.dictionaryRepresentation(), (PlistDictionary{{"a", 1}, {"b", 2}, {"c", 3}}));
    ASSERT_TRUE(store.removeObject("b"));
    EXPECT_EQ(store.dictionaryRepresentation(), (PlistDictionary{{"a", 1}, {"c", 3}}));
}

TEST(DefaultsStore, ADamagedFileIsNeverReplaced)
{
    TempHome home;
    const std::string path = home.file("Library/Preferences/com.example.plist");
    std::ofstream(path) << "<plist><dict><key>filelist</key>";
    DefaultsStore store(path);
    store.registerDefaults({{"xmlLimit", 5}});
    EXPECT_FALSE(store.setObject("firstRun", false));
    EXPECT_EQ(store.objectForKey("xmlLimit")->integerValue(), 5);
    std::ifstream kept(path);
    // The broken text must survive unchanged, so that whatever can still be rescued from it is not
    // overwritten.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "<plist><dict><key>filelist</key>");
}
