#include "support/FWTroubleshootingUtils.h"

#include "foundation/FWLocalPaths.h"
#include "platform/text/AsciiCase.h"
#include "platform/diagnostics/Console.h"
#include "platform/files/FileManager.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"
#include "platform/files/PrivateFolder.h"
#include "platform/desktop/Workspace.h"
#include "support/FWFileManager.h"
#include "support/FWLog.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace reelkeep {
namespace {

namespace fs = std::filesystem;

using NameTest = std::function<bool(const std::string& item)>;

// The leading slash lets callers append the result straight to a folder path: "Reelkeep" gives
// "/Reelkeep.1.log".
std::string currentLogFileName(const std::string& name) { return platform::stringWithFormat("/%@.1.log", name); }

std::string withoutSpaces(std::string name)
{
    // std::remove only shifts the kept characters forward and returns the new end; erase then cuts
    // off the tail. Tabs and other white space stay.
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

// Fixed-width fields from year down to second, so stamps sort by time as plain text. Five past
// seven in the morning ends in "070500". The 14 digits and the terminator fit well within the 32
// bytes.
std::string localTimeStamp(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

// Copies items into the staging folder under their full folder paths, once each, and counts them.
class Collector {
public:
    explicit Collector(std::string staging) : m_staging(std::move(staging)) {}

    // False when a copy failed, after telling the console with the format given.
    bool copy(const std::string& path, const char* failureFormat)
    {
        // Plain joining works because the item's path starts with a slash: "/a/b/x.log" goes to
        // the staging path followed by "/a/b/x.log". Keeping the full path stops files of the same
        // name in different folders from colliding.
        const std::string folder = m_staging + platform::deletingLastPathComponent(path);
        const std::string target = appendingPathComponent(folder, platform::lastPathComponent(path));
        std::error_code error;
        // symlink_status looks at the target itself without following a link. An item already
        // staged, for instance because two names match the same log, counts as success but is
        // neither copied nor counted again.
        if (fs::symlink_status(target, error).type() != fs::file_type::not_found)
            return true;
        // A link is gathered as the file it points to, when that is there.
        std::string source = path;
        // The target was worked out from the link's own path, so the copy keeps the link's name
        // and place and takes only its contents from elsewhere.
        if (fs::is_symlink(path, error) && fs::exists(path, error))
            source = fs::canonical(path, error).string();
        if (!platform::FileManager::createDirectory(folder) || !platform::FileManager::copyItem(source, target)) {
            // Reports the path as it was asked for, not the file a link led to.
            platform::consoleLog(platform::stringWithFormat(failureFormat, path));
            return false;
        }
        ++m_count;
        return true;
    }

    // Copies the matching entries directly inside the folder and stops at the first copy that
    // fails. No folder at all means there is nothing to gather, which is a success.
    bool copyMatching(const FWLocalPaths::Path& folder, const NameTest& matches)
    {
        if (!folder)
            return true;
        for (const std::string& item : platform::FileManager::contentsOfDirectory(*folder))
            if (matches(item) && !copy(appendingPathComponent(*folder, item), "Unable to copy log: %@"))
                return false;
        return true;
    }

    int count() const { return m_count; }

private:
    std::string m_staging;
    // Goes up only after a copy has succeeded, so zero at the end means that the staging folder
    // holds nothing worth zipping.
    int m_count = 0;
};

// Goes through logs, crash reports and settings of one domain in that order. False means that a
// copy failed; finding nothing is no failure, and the caller learns of it from the collector's
// count.
bool collectDomain(Collector& collector, bool user, const std::vector<std::string>& names)
{
    const bool logs = collector.copyMatching(
        appendingPathComponent(FWLocalPaths::libraryDirectory(user), "/Logs/Fernwick"), [&](const std::string& item) {
            // A bare prefix is enough here, so "Reelkeep" takes in both "Reelkeep.1.log" and
            // "Reelkeep.task.1.log".
            return item.ends_with(".log") && std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                       return item.starts_with(name);
                   });
        });
    if (!logs)
        return false;
    const bool crashes = collector.copyMatching(
        appendingPathComponent(FWLocalPaths::logDirectory(user), "CrashReporter"), [&](const std::string& item) {
            // The underscore has to follow the name directly: "Reelkeep_1.crash" matches
            // "Reelkeep", but "ReelkeepHelper_1.crash" does not.
            return item.ends_with(".crash") && std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                       return item.starts_with(name + "_");
                   });
        });
    if (!crashes)
        return false;
    const FWLocalPaths::Path prefs = FWLocalPaths::prefsDirectory(user);
    if (!prefs)
        return true;
    for (const std::string& name : names) {
        // The spelling with capitals is tried first and the lower-case one only when that file is
        // absent. "Clip Tool" looks for "com.fernwick.ClipTool.plist", then for
        // "com.fernwick.cliptool.plist". An application with neither is skipped.
        std::string settings =
            appendingPathComponent(*prefs, platform::stringWithFormat("com.fernwick.%@.plist", withoutSpaces(name)));
        if (!FWFileManager::fileExistsAtPath(settings))
            settings = appendingPathComponent(
                *prefs,
                platform::stringWithFormat("com.fernwick.%@.plist", platform::asciiLowercased(withoutSpaces(name))));
        if (FWFileManager::fileExistsAtPath(settings) && !collector.copy(settings, "Unable to copy log: %@"))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> FWTroubleshootingUtils::stagingFolder()
{
    // The temporary folder is shared with every user of the machine; the logs are staged in a
    // folder of the user's own so that nobody else can read or replace them on the way.
    // One per process inside it, so that two gatherings at once never share their files.
    auto own = platform::privateFolder(FWLocalPaths::tempDirectory(), "Fernwick");
    // Process 812 gets "812/FW_App_Logs" inside the private folder. The gathering removes the
    // parent of the returned path, so the level with the process number must stay directly above
    // the last one and hold nothing else.
    return own ? std::optional(
                     appendingPathComponent(appendingPathComponent(*own, std::to_string(::getpid())), "FW_App_Logs"))
               : std::nullopt;
}

void FWTroubleshootingUtils::showPanel(const std::string& message, const std::string& informativeText,
                                       bool informational)
{
    AlertRequest panel;
    panel.informational = informational;
    panel.messageText = message;
    panel.informativeText = informativeText;
    panel.sheet = false;
    m_window.showAlert(panel);
}

bool FWTroubleshootingUtils::gatherLogsForAppsWithNames(const std::vector<std::string>& names, bool silent,
                                                        const std::optional<std::vector<std::string>>& additionalFiles)
{
    if (names.empty())
        return false;
    const auto staging = stagingFolder();
    if (!staging) {
        platform::consoleLog(
            platform::stringWithFormat("Error creating temp folder: %@", "no private temporary folder could be made"));
        return false;
    }
    if (FWFileManager::fileExistsAtPath(*staging)) {
        if (const platform::Outcome removed = platform::FileManager::removeItem(*staging); !removed) {
            platform::consoleLog(
                platform::stringWithFormat("Error removing existing folder: %@", removed.failure().text()));
            return false;
        }
    }
    if (const platform::Outcome created = platform::FileManager::createDirectory(*staging); !created) {
        platform::consoleLog(platform::stringWithFormat("Error creating temp folder: %@", created.failure().text()));
        return false;
    }

    // What is still queued for the log belongs in the archive too.
    FWLog::finishWriting();
    Collector collector(*staging);
    if (!collectDomain(collector, true, names) || !collectDomain(collector, false, names))
        return false;
    for (const std::string& file : additionalFiles.value_or(std::vector<std::string>{}))
        if (!collector.copy(file, "Unable to copy file: %@"))
            return false;

    if (collector.count() == 0) {
        // The private staging folder is temporary; one left behind holds nothing of the user's.
        (void)platform::FileManager::removeItem(platform::deletingLastPathComponent(*staging));
        if (!silent)
            showPanel("No logs found", "There were no logs available to gather.");
        return false;
    }

    bool written = false;
    if (const auto desktop = FWLocalPaths::desktopDirectory()) {
        std::string archive = *desktop + platform::stringWithFormat("/%@ Logs.zip", names.front());
        if (FWFileManager::fileExistsAtPath(archive))
            archive = platform::deletingPathExtension(archive) +
                      platform::stringWithFormat("_%@.zip", localTimeStamp(m_clock.now()));
        // A Desktop that cannot be made fails the archive's write, which is told.
        (void)platform::FileManager::createDirectory(*desktop);
        written = FWFileManager::compressFile(*staging, archive);
    }
    (void)platform::FileManager::removeItem(platform::deletingLastPathComponent(*staging));
    if (!silent) {
        if (written)
            showPanel("Logs gathered successfully", "The gathered logs were placed on your desktop.", true);
        else
            showPanel("Logs could not be gathered", "Please check your file permissions.");
    }
    return written;
}

bool FWTroubleshootingUtils::openLog(const std::string& logName, const char* missingText)
{
    const auto folder = appendingPathComponent(FWLocalPaths::libraryDirectory(true), "/Logs/Fernwick");
    const std::string path = folder.value_or("") + currentLogFileName(logName);
    if (!folder || !FWFileManager::fileExistsAtPath(path)) {
        showPanel("No log found", missingText);
        return false;
    }
    FWLog::finishWriting();
    if (platform::Workspace::openFile(path))
        return true;
    showPanel("Unable to open log",
              platform::stringWithFormat(
                  "No application could open the log %@. Choose one for text files in your desktop's settings.", path));
    return false;
}

bool FWTroubleshootingUtils::viewLogForApp(const std::string& name)
{
    return openLog(name, "You must perform a task before viewing the log.");
}

bool FWTroubleshootingUtils::viewTaskLogForApp(const std::string& name)
{
    // The suffix goes in before the file name is built, so "Reelkeep" opens "Reelkeep.task.1.log".
    return openLog(name + ".task",
                   "You must run the application as a task (e.g. through Jobclock) before viewing a log.");
}

} // namespace reelkeep
