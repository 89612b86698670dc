#include "foundation/DefaultsSettings.h"
#include "foundation/Settings.h"

#include "platform/plist/PropertyList.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <fstream>

using namespace reelkeep;
using platform::PlistDictionary;
using platform::PlistValue;

TEST(Settings, DefaultsAreRegisteredInTheirOrder)
{
    TempHome home;
    std::vector<std::string> keys;
    for (const auto& [key, value] : registeredDefaults())
        keys.push_back(key);
    const std::vector<std::string> expected = {
        "storagePath",
        "xmlLimit",
        "currentDayCount",
        "currentBackupLimitSet",
        "currentBackupLimit",
        "oldBackupLimit",
        "oldBackupType",
        "oldBackupLimitSet",
        "oldBackupCount",
        "deleteBackupSet",
        "deleteBackupCount",
        "deleteBackupType",
        "removalType",
        "manageBackups",
        "backupManagementMinLimitSet",
        "backupManagementMinLimit",
        "removeDuplicates",
        "autosaveInterval",
        "autosaveEnabled",
        "SUCheckAtStartup",
        "firstRun",
    };
    // Compares order as well as content, so a new default must be added to the list above at its
    // own position.
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(registeredDefaults().front().second,
              PlistValue(home.path().string() + "/Library/Application Support/Fernwick/Reelkeep/Versions"));
    EXPECT_EQ(registeredDefaults().back().second, PlistValue(true));
}

TEST(Settings, WindowModeSeesDefaultsAndWritesOnlyWhatIsSet)
{
    TempHome home;
    DefaultsSettings settings(*settingsFilePath());
    settings.registerDefaults();
    // The fallback of -1 differs from the registered 5, so a default that was not registered would
    // show.
    EXPECT_EQ(platform::integerForKey(*settings.dictionary(), "xmlLimit", -1), 5);
    ASSERT_TRUE(settings.setValue("firstRun", false));

    // A background reader started right after sees the change, and no registered default.
    SettingsFile file;
    EXPECT_EQ(file.path(), home.path().string() + "/Library/Preferences/com.fernwick.Reelkeep.plist");
    // The whole dictionary is compared, so a registered default such as xmlLimit leaking into the
    // file would fail here.
    EXPECT_EQ(*file.dictionary(), (PlistDictionary{{"firstRun", false}}));
}

TEST(Settings, BackgroundReadersUseTheirFallbacks)
{
    TempHome home;
    SettingsFile file;
    EXPECT_FALSE(file.dictionary()) << "missing file: nothing to do";

    std::ofstream(home.file("Library/Preferences/com.fernwick.Reelkeep.plist")) << "not a property list";
    EXPECT_FALSE(file.dictionary()) << "damaged file: nothing to do";
    EXPECT_FALSE(file.setValue("launch", 1)) << "a damaged file is never replaced";
    std::ifstream damaged(file.path());
    std::string kept((std::istreambuf_iterator<char>(damaged)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "not a property list");

    ASSERT_TRUE(platform::PropertyList::writeFile(file.path(), PlistDictionary{{"filelist", platform::PlistArray{}}}));
    auto dict = file.dictionary();
    ASSERT_TRUE(dict);
    EXPECT_EQ(platform::integerForKey(*dict, "xmlLimit", 5), 5);
    EXPECT_EQ(platform::integerForKey(*dict, "removeDuplicates", 1), 1);
}

TEST(Settings, DirectWritesChangeOneKeyAndKeepTheRest)
{
    TempHome home;
    home.file("Library/Preferences/com.fernwick.Reelkeep.plist");
    SettingsFile file;
    ASSERT_TRUE(platform::PropertyList::writeFile(file.path(),
                                                  PlistDictionary{{"xmlLimit", 3}, {"storagePath", "/Volumes/M"}}));
    ASSERT_TRUE(file.setValue("autosaveEnabled", 0));
    EXPECT_EQ(*file.dictionary(),
              (PlistDictionary{{"xmlLimit", 3}, {"storagePath", "/Volumes/M"}, {"autosaveEnabled", 0}}));
}

TEST(Settings, BinaryFilesAreRead)
{
    TempHome home;
    SettingsFile file;
    plist_t dict = plist_new_dict();
    // The dictionary takes ownership of the number, so plist_free on the dictionary releases both.
    plist_dict_set_item(dict, "xmlLimit", plist_new_uint(2));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bytes, &length);
    plist_free(dict);
    // An output stream does not create missing folders, so the parent has to exist before the file
    // is opened.
    std::filesystem::create_directories(std::filesystem::path(file.path()).parent_path());
    std::ofstream(file.path(), std::ios::binary).write(bytes, length);
    // The buffer belongs to libplist and is released with its own function, only after the bytes
    // are written.
    plist_to_bin_free(bytes);
    // The stored 2 differs from the fallback 5, so a key that was not found cannot pass for a read
    // value.
    EXPECT_EQ(platform::integerForKey(*file.dictionary(), "xmlLimit", 5), 2);
}
