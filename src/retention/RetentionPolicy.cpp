/*
 * Sorts one project's files into current files, files past the age limit and old files grouped by
 * period, then trims the groups and returns the paths to remove. It touches no files itself. List
 * order stands for age when trimming: the caller passes older files first, and files are taken
 * from the front. The cap on old files works on what the count per period left, so the order of
 * the steps decides the result.
 */
#include "retention/RetentionPolicy.h"

#include "retention/PeriodKey.h"

#include <map>

namespace reelkeep {

namespace {

using TimePoint = std::chrono::system_clock::time_point;

constexpr double kSecondsPerDay = 86400.0;

// Seconds as a floating-point count, so that no day count from the settings can overflow.
double secondsSinceEpoch(TimePoint date) { return std::chrono::duration<double>(date.time_since_epoch()).count(); }

// The newest date is the last file's; a last file without a date yields to the one before it.
std::optional<TimePoint> newestDate(const std::vector<BackupFile>& files)
{
    for (auto file = files.rbegin(); file != files.rend(); ++file)
        if (file->modificationDate)
            return file->modificationDate;
    return std::nullopt;
}

// Moves the first files of list to removals until at most keep remain. A negative keep (a damaged
// setting) removes nothing.
void removeOldest(std::vector<std::string>& list, std::int64_t keep, std::vector<std::string>& removals)
{
    if (keep < 0 || list.size() <= static_cast<size_t>(keep))
        return;
    const auto excess = static_cast<std::ptrdiff_t>(list.size() - static_cast<size_t>(keep));
    removals.insert(removals.end(), list.begin(), list.begin() + excess);
    list.erase(list.begin(), list.begin() + excess);
}

} // namespace

RetentionPolicy::RetentionPolicy(RetentionSettings rules, TimePoint now, WeekCalendar calendar)
    : m_rules(std::move(rules)), m_now(now), m_calendar(calendar)
{
}

std::vector<std::string> RetentionPolicy::removalsForProject(const std::vector<BackupFile>& files) const
{
    std::vector<std::string> removals;
    // The minimum only decides whether the rules run: with a limit of 25, 25 files lose nothing,
    // while 26 are thinned and may end below 25.
    if (files.empty() || (m_rules.minLimitSet && static_cast<std::int64_t>(files.size()) <= m_rules.minLimit))
        return removals;
    const std::optional<TimePoint> newest = newestDate(files);
    if (!newest)
        return removals;

    // Measured from the newest file rather than from now, so a project left alone for months still
    // has current files.
    const double currentBound =
        secondsSinceEpoch(*newest) - static_cast<double>(m_rules.currentDayCount) * kSecondsPerDay;
    const bool ageRuleOn = m_rules.deleteBackupSet && m_rules.deleteBackupCount >= 0;
    const double ageBound = secondsSinceEpoch(m_now) - static_cast<double>(m_rules.deleteBackupCount) * kSecondsPerDay;

    std::vector<std::string> current;
    std::map<std::string, std::vector<std::string>> periods; // ascending key order
    for (const BackupFile& file : files) {
        if (!file.modificationDate)
            continue;
        const double date = secondsSinceEpoch(*file.modificationDate);
        // Tested before age, so a current file is not removed for being old; a file exactly on the
        // bound is current.
        if (date >= currentBound)
            current.push_back(file.path);
        else if (ageRuleOn && date < ageBound)
            removals.push_back(file.path);
        else
            periods[periodKeyForDate(*file.modificationDate, m_rules.oldBackupType, m_calendar)].push_back(file.path);
    }

    if (m_rules.currentBackupLimitSet)
        removeOldest(current, m_rules.currentBackupLimit, removals);

    size_t oldFilesLeft = 0;
    for (auto& [key, list] : periods) {
        // With one kept per day, three files of one day lose the first two.
        removeOldest(list, m_rules.oldBackupCount, removals);
        oldFilesLeft += list.size();
    }

    if (m_rules.oldBackupLimitSet && m_rules.oldBackupLimit >= 0 &&
        oldFilesLeft > static_cast<size_t>(m_rules.oldBackupLimit)) {
        // With 32 left and a cap of 30, the first two files in key order go; the walk may stop
        // inside a period.
        size_t excess = oldFilesLeft - static_cast<size_t>(m_rules.oldBackupLimit);
        for (auto period = periods.begin(); period != periods.end() && excess > 0; ++period)
            for (auto file = period->second.begin(); file != period->second.end() && excess > 0; ++file, --excess)
                removals.push_back(*file);
    }
    return removals;
}

} // namespace reelkeep
