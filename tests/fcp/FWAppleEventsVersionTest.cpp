#include "StandInFixture.h"

#include "fcp/FWAppleEvents.h"

#include "platform/plist/PropertyList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using reelkeep::FWAppleEvents;
using standin_test::runStandIn;

namespace {

namespace fs = std::filesystem;

struct VersionCase {
    const char* installed;
    int major;
    int maximumXMEML;
};

class FinalCutProVersionTest : public testing::TestWithParam<VersionCase> {
protected:
    TempHome m_home;
};

TEST_P(FinalCutProVersionTest, FollowsTheInstalledBundle)
{
    const VersionCase& version = GetParam();
    ASSERT_EQ(runStandIn({"install", "--version", version.installed}).status, 0);
    // The whole optional is compared, so a version that is not found fails the check just as a
    // wrong one does.
    EXPECT_EQ(FWAppleEvents::finalCutProVersionString(), std::optional<std::string>(version.installed));
    EXPECT_EQ(FWAppleEvents::finalCutProMajorVersion(), version.major);
    EXPECT_EQ(FWAppleEvents::maximumXMEMLVersion(), version.maximumXMEML);
}

// The expected major number of "10.0" is 1, not 10, yet its XMEML limit is still 5. Within version
// 5 the limit is not monotonic: 5.0 gives 3, 5.1 and 5.1.1 give 2, and 5.1.2 gives 3 again, so the
// major number alone cannot decide it.
INSTANTIATE_TEST_SUITE_P(Versions, FinalCutProVersionTest,
                         testing::Values(VersionCase{"7.0.3", 7, 5}, VersionCase{"10.0", 1, 5}, VersionCase{"", 7, 1},
                                         VersionCase{"4.5", 4, 1}, VersionCase{"5.0", 5, 3}, VersionCase{"5.1", 5, 2},
                                         VersionCase{"5.1.1", 5, 2}, VersionCase{"5.1.2", 5, 3},
                                         VersionCase{"6.0.6", 6, 4}, VersionCase{"7.0", 7, 5}, VersionCase{"7", 7, 5}));

class FinalCutProBundleTest : public testing::Test {
protected:
    // The first line that install prints is the bundle's path; without a newline, find gives npos
    // and substr takes the whole output. EXPECT is used because ASSERT cannot return from a
    // function that has a result.
    fs::path installedInfoPlist()
    {
        const auto installed = runStandIn({"install"});
        EXPECT_EQ(installed.status, 0);
        return fs::path(installed.output.substr(0, installed.output.find('\n'))) / "Contents/Info.plist";
    }

    TempHome m_home;
};

TEST_F(FinalCutProBundleTest, AMissingInfoPlistMeansVersionSeven)
{
    // Only the plist goes and the bundle folder stays, which is expected to read like no
    // installation at all: "7.0".
    fs::remove(installedInfoPlist());
    EXPECT_EQ(FWAppleEvents::finalCutProVersionString(), std::optional<std::string>("7.0"));
    EXPECT_EQ(FWAppleEvents::finalCutProMajorVersion(), 7);
}

TEST_F(FinalCutProBundleTest, AnInfoPlistWithoutTheVersionKeyMeansNoVersion)
{
    // A readable plist that lacks the version gives nullopt instead of "7.0". The major number
    // still falls back to 7, but the XMEML limit drops to 1, not the 5 of a real version 7.
    ASSERT_TRUE(platform::PropertyList::writeFile(installedInfoPlist().string(),
                                                  platform::PlistDictionary{{"CFBundleIdentifier", "x"}}));
    EXPECT_EQ(FWAppleEvents::finalCutProVersionString(), std::nullopt);
    EXPECT_EQ(FWAppleEvents::finalCutProMajorVersion(), 7);
    EXPECT_EQ(FWAppleEvents::maximumXMEMLVersion(), 1);
}

TEST_F(FinalCutProBundleTest, WithoutAnyFinalCutProTheVersionIsSeven)
{
    // Nothing installed and nothing in /Applications on this machine.
    EXPECT_EQ(FWAppleEvents::finalCutProVersionString(), std::optional<std::string>("7.0"));
}

struct EscapeCase {
    const char* text;
    const char* escaped;
};

class EscapingTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapingTest, EscapesWhatTheImportNeeds)
{
    EXPECT_EQ(FWAppleEvents::escapeCharactersInXMLString(GetParam().text), GetParam().escaped);
}

// The bytes C3 A9 encode U+00E9, which is 233 in decimal, hence "&#233;". A carriage return is
// escaped because an XML parser would turn a raw one into a line feed, while markup and "&" pass
// through since the input is already XML. FF is not valid UTF-8 and becomes the replacement
// character, 65533.
INSTANTIATE_TEST_SUITE_P(Cases, EscapingTest,
                         testing::Values(EscapeCase{"\xC3\xA9", "&#233;"}, EscapeCase{"a\rb", "a&#13;b"},
                                         EscapeCase{"a\nb", "a\nb"},
                                         EscapeCase{"<name>A & B</name>", "<name>A & B</name>"},
                                         // 159 stays, 160 is escaped; both are two bytes in UTF-8.
                                         EscapeCase{"\xC2\x9F\xC2\xA0", "\xC2\x9F&#160;"},
                                         // One reference for a character beyond U+FFFF, not two for its UTF-16 halves.
                                         EscapeCase{"\xF0\x9F\x8E\xAC", "&#127916;"}, EscapeCase{"\xFF", "&#65533;"},
                                         EscapeCase{"", ""}));

TEST(FormatDataTest, RemovesOneTrailingZeroByteOnly)
{
    using Data = FWAppleEvents::Data;
    EXPECT_EQ(FWAppleEvents::formatData(Data{'a', 'b', 0}), (Data{'a', 'b'}));
    // With two zero bytes at the end only the last one goes, so a zero that belongs to the data
    // survives.
    EXPECT_EQ(FWAppleEvents::formatData(Data{'a', 0, 0}), (Data{'a', 0}));
    EXPECT_EQ(FWAppleEvents::formatData(Data{'a', 'b'}), (Data{'a', 'b'}));
    EXPECT_EQ(FWAppleEvents::formatData(Data{0}), Data{});
    EXPECT_EQ(FWAppleEvents::formatData(Data{}), Data{});
}

} // namespace
