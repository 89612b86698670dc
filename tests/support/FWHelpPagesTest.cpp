/*
 * Checks how the address of a help page is built from the settings, the kind of page and the
 * program's version. The two home pages come from the settings or from built-in defaults, and the
 * query pages are put together from the maker's address. An unusable address gives no value at
 * all.
 */
#include "support/FWHelpPages.h"

#include <gtest/gtest.h>

using reelkeep::HelpPage;

TEST(FWHelpPages, PagesAreTheMakersWithTheirQueryKeys)
{
    const platform::PlistDictionary defaults;
    // The maker address has no closing slash, so one is inserted when the name of the bug page is
    // appended.
    const platform::PlistDictionary ownPages{{"makerHomePage", "https://example.org/maker"},
                                             {"appHomePage", "http://example.org/reelkeep/"}};
    const struct {
        HelpPage page;
        const platform::PlistDictionary& settings;
        // Encoded for the query: "1.0 beta&2" becomes 1.0%20beta%262, since a bare & would begin
        // another key.
        std::string version;
        std::optional<std::string> expected;
    } cases[] = {
        {HelpPage::MakerHome, defaults, "1.0", "https://www.fernwick.com/"},
        {HelpPage::AppHome, defaults, "1.0", "https://www.fernwick.com/reelkeep/"},
        {HelpPage::SuggestFeature, defaults, "1.0",
         "https://www.fernwick.com/software_featurerequest.htm?app=Reelkeep"},
        {HelpPage::ReportBug, defaults, "1.0 beta&2",
         "https://www.fernwick.com/software_bugreport.htm?app=Reelkeep&version=1.0%20beta%262"},
        {HelpPage::MakerHome, ownPages, "", "https://example.org/maker"},
        {HelpPage::AppHome, ownPages, "", "http://example.org/reelkeep/"},
        {HelpPage::ReportBug, ownPages, "2.1",
         "https://example.org/maker/software_bugreport.htm?app=Reelkeep&version=2.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reelkeep::helpPageAddress(c.page, c.settings, c.version), c.expected);
}

TEST(FWHelpPages, ASettingThatIsNoWebAddressOpensNothing)
{
    for (const char* address : {"--help", "/usr/bin/xterm", "file:///etc/passwd", ""}) {
        // The bug page derives from the maker address, so one bad setting disables both pages.
        const platform::PlistDictionary settings{{"makerHomePage", address}};
        EXPECT_EQ(reelkeep::helpPageAddress(HelpPage::MakerHome, settings, "1.0"), std::nullopt) << address;
        EXPECT_EQ(reelkeep::helpPageAddress(HelpPage::ReportBug, settings, "1.0"), std::nullopt) << address;
    }
}
