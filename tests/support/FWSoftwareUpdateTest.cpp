#include "support/FWSoftwareUpdate.h"

#include "FakePrograms.h"
#include "TempHome.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>

using reelkeep::FWSoftwareUpdate;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class FWSoftwareUpdateTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_home.path() / "tmp"); }
    // Points the four places the updater looks at into the throwaway home, so an updater installed
    // on the machine has no influence.
    FWSoftwareUpdate::Locations locations() const
    {
        return {.applicationsFolder = (m_home.path() / "Applications").string(),
                .bundlePath = bundle().string(),
                .temporaryFolder = (m_home.path() / "tmp").string(),
                .preferencesFolder = (m_home.path() / "Library/Preferences").string()};
    }
    fs::path bundle() const { return m_home.path() / "Reelkeep.app"; }
    fs::path installed() const { return m_home.path() / "Applications/Fernwick/Fernwick Software Update.app"; }
    fs::path embedded() const { return bundle() / "Contents/Resources/Fernwick Software Update.app"; }
    fs::path record() const { return m_home.path() / "updater-started"; }
    void writeGlobalPreferences(const platform::PlistDictionary& values) const
    {
        // A failing ASSERT leaves just this helper; the calling test goes on and is marked as
        // failed.
        ASSERT_TRUE(
            platform::PropertyList::writeFile(m_home.file("Library/Preferences/com.fernwick.global.plist"), values));
    }

    TempHome m_home;
};

} // namespace

TEST_F(FWSoftwareUpdateTest, TheHigherVersionDecidesWhichUpdaterRuns)
{
    const struct {
        std::string installedVersion; // empty: not installed
        std::string embeddedVersion;  // empty: not embedded
        // True when the embedded updater is newer: 7 beats an installed 5, or there is no
        // installed one. At equal versions the installed one wins, which saves the copy.
        bool runsCopy;
    } cases[] = {
        {"5", "7", true}, {"7", "5", false}, {"7", "7", false}, {"", "3", true}, {"4", "", false}, {"", "", false},
    };
    for (const auto& c : cases) {
        // The cases share one home, so the bundles of the case before must go first.
        fs::remove_all(m_home.path() / "Applications");
        fs::remove_all(bundle());
        if (!c.installedVersion.empty())
            fakeprograms::writeApplicationBundle(installed(), record(), c.installedVersion);
        if (!c.embeddedVersion.empty())
            fakeprograms::writeApplicationBundle(embedded(), record(), c.embeddedVersion);

        const std::string path = FWSoftwareUpdate(locations()).updaterPath();
        const std::string label = c.installedVersion + " vs " + c.embeddedVersion;
        if (c.runsCopy) {
            EXPECT_EQ(fs::path(path).filename(), "Fernwick Software Update.app") << label;
            // The result lies in the temporary folder, not inside the program's own bundle.
            EXPECT_TRUE(path.starts_with((m_home.path() / "tmp").string())) << label;
            EXPECT_TRUE(fs::exists(fs::path(path) / "Contents/Info.plist")) << label;
            // The copy lies in a folder that only its user can enter.
            EXPECT_EQ(fs::status(fs::path(path).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all)
                << label;
        } else {
            // This also holds when neither updater exists: the installed path is returned although
            // nothing is there.
            EXPECT_EQ(path, installed().string()) << label;
        }
    }
}

TEST_F(FWSoftwareUpdateTest, AnOlderCopyInTheTemporaryFolderIsReplaced)
{
    fakeprograms::writeApplicationBundle(embedded(), record(), "3");
    const std::string first = FWSoftwareUpdate(locations()).updaterPath();
    fs::remove_all(embedded());
    fakeprograms::writeApplicationBundle(embedded(), record(), "4");
    const std::string second = FWSoftwareUpdate(locations()).updaterPath();
    // The place of the copy does not depend on its version, so the old copy is in the way and has
    // to be replaced.
    EXPECT_EQ(first, second);
    auto info = platform::PropertyList::readDictionaryFile(second + "/Contents/Info.plist");
    ASSERT_TRUE(info);
    // A copy that was merely reused would still say 3.
    EXPECT_EQ(platform::stringForKey(*info, "CFBundleVersion", ""), "4");
}

TEST_F(FWSoftwareUpdateTest, TheMakerWidePreferencesDecideTheCheckAtStartup)
{
    const struct {
        std::optional<platform::PlistDictionary> preferences; // none: no file
        // Missing preferences or a missing key mean that the check runs. It is switched off by
        // false and equally by the number 0.
        bool checks;
    } cases[] = {
        {std::nullopt, true},
        {platform::PlistDictionary{}, true},
        {platform::PlistDictionary{{"SUCheckAtStartup", false}}, false},
        {platform::PlistDictionary{{"SUCheckAtStartup", 0}}, false},
        {platform::PlistDictionary{{"SUCheckAtStartup", true}}, true},
    };
    for (const auto& c : cases) {
        // Removed before each case, so that the one without preferences really finds no file.
        fs::remove(m_home.path() / "Library/Preferences/com.fernwick.global.plist");
        if (c.preferences)
            writeGlobalPreferences(*c.preferences);
        EXPECT_EQ(FWSoftwareUpdate(locations()).checksAtStartup(), c.checks);
    }
}

TEST_F(FWSoftwareUpdateTest, TheStartupCheckStartsTheUpdaterWithTheProgramsBundle)
{
    fakeprograms::writeApplicationBundle(installed(), record(), "5");
    FWSoftwareUpdate(locations()).startup();
    EXPECT_EQ(fakeprograms::recordedLines(record()), (std::vector<std::string>{"-checkpath", bundle().string()}));

    // The record of the first start has to go, or it would look like a second start.
    fs::remove(record());
    writeGlobalPreferences({{"SUCheckAtStartup", false}});
    FWSoftwareUpdate(locations()).startup();
    // Called for its time limit, not its result: a wrongly started updater gets a moment to leave
    // a record before the check below.
    fakeprograms::recordedLines(record(), 1s);
    EXPECT_FALSE(fs::exists(record()));
}

TEST_F(FWSoftwareUpdateTest, TheMenuCommandOpensTheUpdaterWithoutArguments)
{
    fakeprograms::writeApplicationBundle(installed(), record(), "5");
    EXPECT_TRUE(FWSoftwareUpdate(locations()).launchSoftwareUpdate());
    fakeprograms::recordedLines(record());
    EXPECT_TRUE(fs::exists(record()));
    // The record exists but holds no lines: the updater was started and got no arguments.
    EXPECT_TRUE(fakeprograms::recordedLines(record()).empty());
}
