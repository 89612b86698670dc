#include "retention/RetentionPolicy.h"
#include "retention/PeriodKey.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

using namespace reelkeep;
using namespace std::chrono;

namespace {

// Local dates are read in UTC so that the expected keys do not depend on the machine.
class UtcTimeZone : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};
const auto* const kUtc = ::testing::AddGlobalTestEnvironment(new UtcTimeZone);

constexpr WeekCalendar kSundayCalendar{1, 1};
constexpr WeekCalendar kIsoCalendar{2, 4};

system_clock::time_point at(int y, unsigned m, unsigned d, int hour = 12)
{
    return sys_days(year_month_day(year(y), month(m), day(d))) + hours(hour);
}

// Rules that remove nothing, so each test turns on only the rule it looks at.
RetentionSettings noRules()
{
    RetentionSettings rules;
    rules.minLimitSet = false;
    rules.deleteBackupSet = false;
    rules.oldBackupCount = 1000;
    rules.oldBackupLimitSet = false;
    return rules;
}

std::string versionName(int number, const char* extension)
{
    char name[32];
    std::snprintf(name, sizeof name, "Film.%05d.%s", number, extension);
    return name;
}

std::vector<std::string> removals(const RetentionSettings& rules, const std::vector<BackupFile>& files,
                                  system_clock::time_point now, WeekCalendar calendar = kSundayCalendar)
{
    return RetentionPolicy(rules, now, calendar).removalsForProject(files);
}

} // namespace

TEST(RetentionPolicyTest, FallbackRulesLeaveSmallProjectsAloneHoweverOld)
{
    const auto newest = at(2007, 1, 1);
    std::vector<BackupFile> files;
    for (int i = 0; i < 26; ++i)
        files.push_back({versionName(i + 1, "fcp"), newest - days(25 - i) - hours(1)});
    files.back().modificationDate = newest;
    const auto now = at(2010, 6, 1);
    const RetentionSettings fallback = RetentionSettings::fromDictionary(std::nullopt);

    const std::vector<BackupFile> twentyFive(files.begin() + 1, files.end());
    EXPECT_TRUE(removals(fallback, twentyFive, now).empty());

    // With 26 files every old one is past the age limit; the newest is current and stays.
    const auto removed = removals(fallback, files, now);
    ASSERT_EQ(removed.size(), 25u);
    EXPECT_EQ(removed.front(), versionName(1, "fcp"));
    EXPECT_EQ(removed.back(), versionName(25, "fcp"));
}

TEST(RetentionPolicyTest, CurrentMeansWithinTheDayCountOfTheNewestFile)
{
    RetentionSettings rules = noRules();
    rules.currentDayCount = 1;
    rules.oldBackupCount = 0; // every old file goes, so being old shows
    const auto newest = at(2010, 5, 10);
    const std::vector<BackupFile> files = {
        {"a.fcp", newest - hours(25)},
        {"b.fcp", newest - hours(24)}, // exactly one day: still current
        {"c.fcp", newest - hours(23)},
        {"d.fcp", newest},
    };
    EXPECT_EQ(removals(rules, files, newest), std::vector<std::string>{"a.fcp"});
}

TEST(RetentionPolicyTest, AgeLimitCountsFromNowAndSparesCurrentFiles)
{
    RetentionSettings rules = noRules();
    rules.deleteBackupSet = true;
    rules.deleteBackupCount = 90;
    rules.oldBackupCount = 1;
    const auto now = at(2010, 9, 1);

    // Old files 91 and 89 days before now: only the first is past the limit, and it goes before
    // thinning (which would otherwise keep it as the last of its day).
    const std::vector<BackupFile> active = {
        {"a.fcp", now - days(91)},
        {"b.fcp", now - days(89)},
        {"c.fcp", now - days(89) + hours(1)},
        {"d.fcp", now},
    };
    EXPECT_EQ(removals(rules, active, now), (std::vector<std::string>{"a.fcp", "b.fcp"}));

    // A project not saved for 200 days: its newest file is current and kept however old.
    const std::vector<BackupFile> dormant = {
        {"a.fcp", now - days(202)},
        {"b.fcp", now - days(200)},
    };
    EXPECT_EQ(removals(rules, dormant, now), std::vector<std::string>{"a.fcp"});
}

TEST(RetentionPolicyTest, CurrentCapRemovesTheOldestVersionsInNameOrder)
{
    RetentionSettings rules = noRules();
    rules.currentBackupLimitSet = true;
    rules.currentBackupLimit = 30;
    const auto newest = at(2010, 5, 10);
    std::vector<BackupFile> files;
    for (int version = 1; version <= 20; ++version) {
        files.push_back({versionName(version, "fcp"), newest - minutes(60 - version)});
        files.push_back({versionName(version, "xml"), newest - minutes(60 - version) + seconds(5)});
    }
    const auto removed = removals(rules, files, newest);
    ASSERT_EQ(removed.size(), 10u);
    EXPECT_EQ(removed.front(), versionName(1, "fcp"));
    EXPECT_EQ(removed.back(), versionName(5, "xml"));
}

TEST(RetentionPolicyTest, MonthThinningKeepsTheLastFileInNameOrder)
{
    RetentionSettings rules = noRules();
    rules.oldBackupType = 2;
    rules.oldBackupCount = 1;
    const auto now = at(2010, 6, 1);
    const std::vector<BackupFile> files = {
        {"a.fcp", at(2010, 2, 14)}, {"b.fcp", at(2010, 3, 20)},
        {"c.fcp", at(2010, 3, 25)}, {"d.fcp", at(2010, 3, 2)}, // last in name order though oldest of March
        {"e.fcp", at(2010, 4, 1)},  {"f.fcp", now},
    };
    EXPECT_EQ(removals(rules, files, now), (std::vector<std::string>{"b.fcp", "c.fcp"}));
}

TEST(RetentionPolicyTest, OldCapRemovesFromTheFirstPeriodKeys)
{
    RetentionSettings rules = noRules();
    rules.oldBackupType = 2;
    rules.oldBackupCount = 2;
    rules.oldBackupLimitSet = true;
    rules.oldBackupLimit = 3;
    const auto now = at(2010, 4, 15);
    const std::vector<BackupFile> files = {
        {"a.fcp", at(2010, 1, 5)},
        {"b.fcp", at(2010, 1, 20)},
        {"c.fcp", at(2010, 2, 10)},
        {"d.fcp", at(2010, 3, 10)},
        {"e.fcp", now},
    };
    EXPECT_EQ(removals(rules, files, now), std::vector<std::string>{"a.fcp"});
}

TEST(RetentionPolicyTest, WeekKeysSortAsTextSoWeekTenGoesFirst)
{
    RetentionSettings rules = noRules();
    rules.oldBackupType = 1;
    rules.oldBackupLimitSet = true;
    rules.oldBackupLimit = 1;
    const auto now = at(2010, 4, 15);
    const std::vector<BackupFile> files = {
        {"a.fcp", at(2010, 2, 23)}, // week 9
        {"b.fcp", at(2010, 3, 2)},  // week 10
        {"c.fcp", now},
    };
    EXPECT_EQ(periodKeyForDate(*files[0].modificationDate, 1, kSundayCalendar), "2010-9");
    EXPECT_EQ(periodKeyForDate(*files[1].modificationDate, 1, kSundayCalendar), "2010-10");
    EXPECT_EQ(removals(rules, files, now), std::vector<std::string>{"b.fcp"});
}

TEST(RetentionPolicyTest, PeriodKeys)
{
    struct Case {
        system_clock::time_point date;
        int type;
        WeekCalendar calendar;
        const char* key;
    };
    const Case cases[] = {
        {at(2010, 3, 5), 0, kSundayCalendar, "2010-03-05"},
        {at(2010, 3, 5), 7, kSundayCalendar, "2010-03-05"}, // unknown types thin by day
        {at(2010, 3, 5), 2, kSundayCalendar, "2010-03"},
        {at(2010, 1, 1), 1, kSundayCalendar, "2010-1"},
        {at(2010, 2, 20), 1, kSundayCalendar, "2010-8"}, // Saturday
        {at(2010, 2, 21), 1, kSundayCalendar, "2010-9"}, // Sunday starts the week
        {at(2010, 2, 21), 1, kIsoCalendar, "2010-7"},
        {at(2010, 2, 22), 1, kIsoCalendar, "2010-8"}, // Monday starts the week
        {at(2010, 1, 3), 1, kIsoCalendar, "2010-0"},  // before week 1 of 2010
        // Late December stays in its own year instead of merging with the next January.
        {at(2010, 12, 31), 1, kSundayCalendar, "2010-53"},
        {at(2011, 1, 1), 1, kSundayCalendar, "2011-1"},
        {at(2000, 12, 31), 1, kSundayCalendar, "2000-54"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(periodKeyForDate(c.date, c.type, c.calendar), c.key) << c.key;
}

TEST(RetentionPolicyTest, FilesWithoutADateAreNeverRemoved)
{
    RetentionSettings rules = noRules();
    rules.deleteBackupSet = true;
    rules.oldBackupCount = 0;
    rules.currentBackupLimitSet = true;
    rules.currentBackupLimit = 0;
    const auto now = at(2010, 6, 1);
    const std::vector<BackupFile> files = {
        {"a.fcp", std::nullopt}, {"b.fcp", at(2009, 1, 1)}, {"c.fcp", at(2010, 5, 1)},
        {"d.fcp", now},          {"e.fcp", std::nullopt}, // the newest date is then d's
    };
    // Age first, then the current cap, then thinning.
    EXPECT_EQ(removals(rules, files, now), (std::vector<std::string>{"b.fcp", "d.fcp", "c.fcp"}));

    const std::vector<BackupFile> undated = {{"a.fcp", std::nullopt}, {"b.fcp", std::nullopt}};
    EXPECT_TRUE(removals(rules, undated, now).empty());
}

TEST(RetentionPolicyTest, NegativeLimitsFromDamagedSettingsRemoveNothing)
{
    RetentionSettings rules = noRules();
    rules.deleteBackupSet = true;
    rules.deleteBackupCount = -5;
    rules.currentBackupLimitSet = true;
    rules.currentBackupLimit = -1;
    rules.oldBackupCount = -1;
    rules.oldBackupLimitSet = true;
    rules.oldBackupLimit = -1;
    const auto now = at(2010, 6, 1);
    const std::vector<BackupFile> files = {{"a.fcp", at(2009, 1, 1)}, {"b.fcp", at(2010, 5, 1)}, {"c.fcp", now}};
    EXPECT_TRUE(removals(rules, files, now).empty());
}
