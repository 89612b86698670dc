#include "foundation/FWLocalPaths.h"

#include "platform/privileges/ConsoleUser.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using reelkeep::FWLocalPaths;

namespace {

// Pretends to be the super-user acting for the console user "nobody".
class SuperUser {
public:
    // The initializer saves HOME before the body replaces it. HOME must be set at this point,
    // since a std::string cannot be built from a null pointer.
    explicit SuperUser(const char* reportedHome) : m_previous(std::getenv("HOME"))
    {
        platform::setEffectiveUserIdForTesting(0);
        platform::setConsoleUserForTesting("nobody");
        setenv("HOME", reportedHome, 1);
    }
    // Runs at the end of the scope even after a failed check, so neither the user overrides nor
    // the replaced HOME outlives it.
    ~SuperUser()
    {
        platform::clearEffectiveUserIdForTesting();
        platform::clearConsoleUserForTesting();
        setenv("HOME", m_previous.c_str(), 1);
    }

private:
    std::string m_previous;
};

} // namespace

TEST(FWLocalPaths, UserFoldersFollowTheHomeFolder)
{
    TempHome home;
    const std::string root = home.path().string();
    EXPECT_EQ(FWLocalPaths::prefsDirectory(true), root + "/Library/Preferences");
    EXPECT_EQ(FWLocalPaths::logDirectory(true), root + "/Library/Logs");
    EXPECT_EQ(FWLocalPaths::appSupportDirectory(true), root + "/Library/Application Support");
    EXPECT_EQ(FWLocalPaths::cacheDirectory(true), root + "/Library/Caches");
    EXPECT_EQ(FWLocalPaths::applicationDirectory(true), root + "/Applications");
    EXPECT_EQ(FWLocalPaths::trashDirectory(), root + "/.local/share/Trash");
    EXPECT_EQ(FWLocalPaths::movieDirectory(), root + "/Movies");
    EXPECT_EQ(FWLocalPaths::prefsDirectory(false), "/Library/Preferences");
    EXPECT_EQ(FWLocalPaths::adminApplicationDirectory(false), "/Applications/Utilities");
    EXPECT_EQ(FWLocalPaths::systemLibraryDirectory(), "/System/Library");
    EXPECT_EQ(FWLocalPaths::localDocumentationDirectory(), "/Library/Documentation");
    EXPECT_FALSE(FWLocalPaths::documentDirectory(false));
}

TEST(FWLocalPaths, SuperUserFindsTheConsoleUsersFolders)
{
    const std::string nobodyHome = platform::homeDirectoryForUser("nobody");
    // With an empty home the expected path would shrink to "/Library/Preferences", the same as the
    // machine's folder, and the test could no longer tell the two apart.
    ASSERT_FALSE(nobodyHome.empty());
    for (const char* reported : {"/var/root", "/private/var/root", "/root"}) {
        // Built anew for each spelling of the super-user's home folder and undone at the end of
        // the round, before the next spelling is set.
        SuperUser superUser(reported);
        EXPECT_EQ(FWLocalPaths::prefsDirectory(true), nobodyHome + "/Library/Preferences") << reported;
        EXPECT_EQ(FWLocalPaths::userDirectory(), nobodyHome) << reported;
        EXPECT_EQ(FWLocalPaths::username(), "nobody") << reported;
        EXPECT_EQ(FWLocalPaths::prefsDirectory(false), "/Library/Preferences") << reported;
    }
}

TEST(FWLocalPaths, SuperUserWithNobodyAtTheConsoleKeepsItsOwnHome)
{
    TempHome home;
    // The overrides are set by hand because SuperUser would also replace HOME, which must stay at
    // the temporary folder for the check below.
    platform::setEffectiveUserIdForTesting(0);
    platform::setConsoleUserForTesting(std::nullopt);
    EXPECT_EQ(FWLocalPaths::prefsDirectory(true), home.path().string() + "/Library/Preferences");
    EXPECT_FALSE(FWLocalPaths::currentConsoleUser());
    // macOS gives this name while the login window is showing, so it counts as nobody being logged
    // in.
    platform::setConsoleUserForTesting("loginwindow");
    EXPECT_FALSE(FWLocalPaths::currentConsoleUser());
    platform::clearEffectiveUserIdForTesting();
    platform::clearConsoleUserForTesting();
}

TEST(FWLocalPaths, ProtectedFolders)
{
    TempHome home;
    const std::string root = home.path().string();
    struct Case {
        std::string path;
        bool exact;
        bool expected;
    };
    // With exact set, the path itself must be a protected folder: "/usr/local/bin" is not, but
    // without exact it lies below one and counts. The looser match works on plain text, as
    // "/Systemx" counts too. A slash at the end changes nothing. "/Users/Shared" and "/Volumes"
    // protect only themselves, so projects and media below them stay usable.
    const Case cases[] = {
        {"/", true, true},
        {"/a", false, false},
        {"/Applications", true, true},
        {"/Applications/", true, true},
        {"/usr/local/bin", false, true},
        {"/usr/local/bin", true, false},
        {"/Systemx", false, true},
        {"/private/var/tmp", false, true},
        {"/Users/Shared", true, true},
        {"/Users/Shared/Projects", false, false},
        {"/Volumes", true, true},
        {"/Volumes/Media", false, false},
        {root, true, true},
        {root + "/", true, true},
        {root + "/Desktop", true, true},
        {root + "/Library/Application Support", true, true},
        {root + "/Movies/Interview.fcp", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FWLocalPaths::isPathSystemDirectory(c.path, c.exact), c.expected) << c.path << " exact " << c.exact;
}

TEST(FWLocalPaths, TimeMachineVolumes)
{
    // The backup folder must be a whole path component on a mounted volume: without "/Volumes/" in
    // front, or with one more letter in its name, the path does not count.
    EXPECT_TRUE(FWLocalPaths::isPathOnTimeMachineVolume("/Volumes/Backup/Backups.backupdb/Mac/2010-01-01"));
    EXPECT_FALSE(FWLocalPaths::isPathOnTimeMachineVolume("/Backups.backupdb/x"));
    EXPECT_FALSE(FWLocalPaths::isPathOnTimeMachineVolume("/Volumes/Backup/Backups.backupdbx/Mac"));
}

TEST(FWLocalPaths, TempFilesAreNewEveryTime)
{
    std::set<std::string> seen;
    // insert reports false for a name already in the set, so a single repeat among the hundred
    // calls fails the test.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(seen.insert(FWLocalPaths::tempFile()).second);
    EXPECT_EQ(FWLocalPaths::tempFile().rfind(FWLocalPaths::tempDirectory(), 0), 0u);
}
