/*
 * Runs whole passes of BackupManager over project folders built on disk and looks at which files
 * are left, which are in the Trash and what was logged. The clock is fixed and file dates are set
 * relative to it, so the age of a file does not depend on the day of the run. Settings have to be
 * written before manageBackups, since that helper opens the settings anew for its pass. Most
 * projects have 13 versions of two files each, just enough for the fallback rules to act on them.
 */
#include "retention/BackupManager.h"

#include "VersionStoreFixture.h"
#include "foundation/Settings.h"
#include "retention/BackupRemover.h"
#include "FixedClock.h"
#include "foundation/Progress.h"
#include "history/VersionMarks.h"

#include <gtest/gtest.h>

using namespace reelkeep;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// Noon on 1 June 2010, the moment at which each pass believes it runs.
const system_clock::time_point kNow = sys_days(year_month_day(year(2010), month(6), day(1))) + hours(12);

class BackupManagerTest : public VersionStoreFixture {
protected:
    // A project of versions 1 .. count, each with copy and XML, two days apart and ending a year ago.
    fs::path makeProject(const std::string& name, int count) const
    {
        const fs::path folder = storageRoot() / (name + ".fcp");
        for (int version = 1; version <= count; ++version) {
            // With a count of 13 the last version is 365 days old and the first 365 + 2 * 12 = 389
            // days.
            const auto date = kNow - days(365 + 2 * (count - version));
            char stem[64];
            std::snprintf(stem, sizeof stem, "%s.%05d", name.c_str(), version);
            makeFile(folder / (std::string(stem) + ".fcp"), date);
            // Ten seconds apart, so the two files of a version differ in date but belong together
            // by their name.
            makeFile(folder / (std::string(stem) + ".xml"), date + seconds(10));
        }
        return folder;
    }

    void setSettings(const platform::PlistDictionary& settings) const
    {
        SettingsFile file;
        for (const auto& [key, value] : settings)
            ASSERT_TRUE(file.setValue(key, value));
    }

    void manageBackups(bool cancelled = false)
    {
        SettingsFile settings;
        BackupRemover remover;
        const FixedClock clock(kNow);
        QuietProgress progress;
        // Cancelled before the pass begins, so the very first check of the progress already sees
        // it.
        if (cancelled)
            progress.cancel();
        BackupManager(settings, remover, clock, WeekCalendar{1, 1}).manageBackups(progress);
    }
};

} // namespace

TEST_F(BackupManagerTest, WithoutSettingsTheFallbackRulesTrashOldVersions)
{
    const fs::path big = makeProject("Big", 13);     // 26 files
    const fs::path small = makeProject("Small", 12); // 24 files
    // Very old, but directly in the storage root and not in a project's folder, so it has to stay.
    makeFile(storageRoot() / "notes.txt", kNow - days(3000));

    manageBackups();

    EXPECT_EQ(logCount("Starting backup management"), 1u);
    // Only the newest version is current; every other file is past 90 days and goes to the Trash.
    EXPECT_EQ(namesIn(big), (std::set<std::string>{"Big.00013.fcp", "Big.00013.xml"}));
    // Versions 1 to 12 with two files each make 24 names. Comparing the whole set also shows that
    // nothing else was moved there.
    std::set<std::string> trashed;
    for (int version = 1; version < 13; ++version) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "Big.%05d", version);
        trashed.insert(std::string(stem) + ".fcp");
        trashed.insert(std::string(stem) + ".xml");
    }
    EXPECT_EQ(namesIn(trash()), trashed);
    EXPECT_EQ(namesIn(small).size(), 24u);
    EXPECT_TRUE(fs::exists(storageRoot() / "notes.txt"));
}

TEST_F(BackupManagerTest, RemovalTypeOneDeletesInsteadOfTrashing)
{
    setSettings({{"removalType", 1}});
    const fs::path big = makeProject("Big", 13);
    manageBackups();
    EXPECT_EQ(namesIn(big), (std::set<std::string>{"Big.00013.fcp", "Big.00013.xml"}));
    // The files are gone from the project, and no Trash folder was even made, so they were deleted
    // outright.
    EXPECT_FALSE(fs::exists(trash()));
}

TEST_F(BackupManagerTest, TurnedOffItDoesNothing)
{
    setSettings({{"manageBackups", 0}});
    const fs::path big = makeProject("Big", 13);
    manageBackups();
    EXPECT_EQ(namesIn(big).size(), 26u);
    // The log shows that the pass was not started at all, rather than started and left without
    // work.
    EXPECT_EQ(logCount("Starting backup management"), 0u);
}

TEST_F(BackupManagerTest, ACancelledPassRemovesNothing)
{
    const fs::path big = makeProject("Big", 13);
    manageBackups(true);
    EXPECT_EQ(namesIn(big).size(), 26u);
    EXPECT_FALSE(fs::exists(trash()));
}

TEST_F(BackupManagerTest, TheStorageRootComesFromTheSettings)
{
    // A root outside the default one. The project made in the default place would lose files if
    // that were still searched.
    const fs::path elsewhere = m_home.path() / "Elsewhere";
    // With the limit lowered to 2, a folder of three files is enough for the rules to act. The
    // file of 200 days goes, while the one of 50 days stays although it is not the newest.
    setSettings({{"storagePath", elsewhere.string()}, {"backupManagementMinLimit", 2}});
    const fs::path folder = elsewhere / "Film.fcp";
    makeFile(folder / "Film.00001.fcp", kNow - days(200));
    makeFile(folder / "Film.00002.fcp", kNow - days(50));
    makeFile(folder / "Film.00003.fcp", kNow);
    const fs::path untouched = makeProject("Default", 13);

    manageBackups();

    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"Film.00002.fcp", "Film.00003.fcp"}));
    EXPECT_EQ(namesIn(untouched).size(), 26u);
}

TEST_F(BackupManagerTest, AFileWhoseDateCannotBeReadStays)
{
    const fs::path big = makeProject("Big", 13);
    // A link to nothing: the folder lists it under the name of a version, but asking for its date
    // fails.
    fs::create_symlink(m_home.path() / "gone", big / "Big.00000.fcp");

    manageBackups();

    EXPECT_EQ(namesIn(big), (std::set<std::string>{"Big.00000.fcp", "Big.00013.fcp", "Big.00013.xml"}));
    const std::string path = (big / "Big.00000.fcp").string();
    const auto messages = logMessages();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const std::string& message) {
        // Just the beginning is compared, because the reason that follows is the system's own
        // wording.
        return message.rfind("Unable to get attributes for file " + path + ": ", 0) == 0;
    }));
}

TEST_F(BackupManagerTest, AKeptVersionAndTheMarksFileSurviveAPassThatRemovesTheirNeighbours)
{
    // Without the kept version 26 files are left, one more than the fallback rules leave alone.
    const fs::path big = makeProject("Big", 14);
    ASSERT_TRUE(VersionMarks::setKept(big.string(), 5, true));
    // A note alone does not protect a version: number 6 is missing from the files expected below,
    // while number 5 stays.
    ASSERT_TRUE(VersionMarks::setNote(big.string(), 6, "sent to the client"));
    fs::last_write_time(big / VersionMarks::kFileName, fs::file_time_type::clock::now() - days(3000));

    manageBackups();

    EXPECT_EQ(namesIn(big), (std::set<std::string>{"Big.00005.fcp", "Big.00005.xml", "Big.00014.fcp", "Big.00014.xml",
                                                   VersionMarks::kFileName, "Version Marks.plist.lock"}));
}

TEST_F(BackupManagerTest, AKeptVersionCountsForNoCap)
{
    // Every version is current, and at most four current files (two versions) are kept.
    setSettings({{"backupManagementMinLimitSet", 0},
                 {"currentDayCount", 10000},
                 {"currentBackupLimitSet", 1},
                 {"currentBackupLimit", 4}});
    // The oldest version is 389 days old, far inside the 10000 days set above, so age removes
    // nothing here and the cap alone decides.
    const fs::path big = makeProject("Big", 13);
    // The newest version is kept by its mark, and the cap of four files then goes to versions 12
    // and 11. If the kept version took up room, 11 would be removed as well.
    ASSERT_TRUE(VersionMarks::setKept(big.string(), 13, true));

    manageBackups();

    EXPECT_EQ(namesIn(big), (std::set<std::string>{"Big.00011.fcp", "Big.00011.xml", "Big.00012.fcp", "Big.00012.xml",
                                                   "Big.00013.fcp", "Big.00013.xml", VersionMarks::kFileName,
                                                   "Version Marks.plist.lock"}));
}
