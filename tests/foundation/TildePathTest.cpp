/*
 * Checks that a leading tilde expands to a home folder and that paths inside the current home
 * folder shorten back to it.
 */
#include "foundation/TildePath.h"

#include "TempHome.h"

#include <gtest/gtest.h>

using reelkeep::abbreviateWithTildeInPath;
using reelkeep::expandTildeInPath;

TEST(TildePath, ExpandsAndAbbreviatesTheHomeFolder)
{
    TempHome home;
    const std::string h = home.path().string();
    const struct {
        std::string stored;
        std::string full;
    } cases[] = {
        {"~", h},
        {"~/Movies/Film.fcp", h + "/Movies/Film.fcp"},
        {"/Volumes/Media/Film.fcp", "/Volumes/Media/Film.fcp"},
        {"relative/Film.fcp", "relative/Film.fcp"},
    };
    // Each row is tried in both directions, so paths outside the home folder must come through
    // both calls unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(expandTildeInPath(c.stored), c.full) << c.stored;
        EXPECT_EQ(abbreviateWithTildeInPath(c.full), c.stored) << c.full;
    }
}

TEST(TildePath, OnlyWholeComponentsOfTheHomeFolderAreAbbreviated)
{
    TempHome home;
    // Shares the home folder's text as a prefix but is a different folder.
    const std::string sibling = home.path().string() + "-other/Film.fcp";
    EXPECT_EQ(abbreviateWithTildeInPath(sibling), sibling);
}

TEST(TildePath, ExpandsAnotherUsersHomeFolder)
{
    EXPECT_EQ(expandTildeInPath("~root/Film.fcp"), "/root/Film.fcp");
    // An unknown user leaves the path as it was.
    EXPECT_EQ(expandTildeInPath("~no-such-user-here/Film.fcp"), "~no-such-user-here/Film.fcp");
}
