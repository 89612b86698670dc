#include "support/FWAboutDialogText.h"

#include "FakePrograms.h"
#include "TempHome.h"
#include "TestPaths.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using reelkeep::AboutDialogText;
namespace fs = std::filesystem;

TEST(FWAboutDialogText, TheVersionLabelReadsTheBundleAndTheGroupVersions)
{
    TempHome home;
    const fs::path bundle = home.path() / "Reelkeep.app";
    fakeprograms::writeApplicationBundle(bundle, home.path() / "unused", "120", "1.2");

    // Without FWUpdates.plist there is no group paragraph, rather than blanks and empty parentheses.
    EXPECT_EQ(reelkeep::aboutVersionLabel(bundle.string()), "1.2 (120)");

    ASSERT_TRUE(platform::PropertyList::writeFile(
        (bundle / "Contents/FWUpdates.plist").string(),
        platform::PlistDictionary{{"FWGroupVersionString", "Suite 3"}, {"FWGroupVersion", 30}}));
    EXPECT_EQ(reelkeep::aboutVersionLabel(bundle.string()), "1.2 (120)\n\nReelkeep Suite 3 (30)");
    EXPECT_EQ(reelkeep::aboutVersionLabel(std::nullopt), "");
}

TEST(FWAboutDialogText, NameTitleAndCreditsComeFromTheBundle)
{
    TempHome home;
    const fs::path bundle = home.path() / "Reelkeep.app";
    fakeprograms::writeApplicationBundle(bundle, home.path() / "unused", "120", "1.2");

    AboutDialogText text = AboutDialogText::forBundle(bundle.string());
    EXPECT_EQ(text.appName, "Reelkeep");
    EXPECT_EQ(text.windowTitle, "About Reelkeep");
    EXPECT_EQ(text.creditsPath, std::nullopt);

    // The text object made above keeps its empty credits path, so a new one is built once the file
    // exists.
    std::ofstream(home.file("Reelkeep.app/Contents/Resources/Credits.html")) << "<p>Thanks</p>\n";
    EXPECT_EQ(AboutDialogText::forBundle(bundle.string()).creditsPath,
              (bundle / "Contents/Resources/Credits.html").string());
}

TEST(FWAboutDialogText, TheBuiltBundleCarriesItsCredits)
{
    const AboutDialogText text = AboutDialogText::forBundle(testpaths::bundleDir().string());
    EXPECT_EQ(text.windowTitle, "About Reelkeep");
    EXPECT_TRUE(text.creditsPath.has_value());
    EXPECT_FALSE(text.versionLabel.empty());
    EXPECT_EQ(text.versionLabel.find("()"), std::string::npos) << text.versionLabel;
}
