#include "support/FWBugReporter.h"

#include "foundation/FWLocalPaths.h"
#include "platform/desktop/ApplicationBundle.h"
#include "platform/text/AsciiCase.h"
#include "platform/desktop/Bundle.h"
#include "platform/files/FileManager.h"
#include "platform/desktop/SystemTools.h"
#include "platform/desktop/Workspace.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "support/FWTask.h"

#include <chrono>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace reelkeep {

namespace {

using TimePoint = std::chrono::system_clock::time_point;

void stamp(Settings& store, const char* key, const std::optional<std::string>& plistPath)
{
    store.setValue(key, platform::PlistValue(std::chrono::system_clock::now()));
    if (plistPath)
        FWBugReporter::chownPlist(*plistPath);
}

std::optional<TimePoint> dateForKey(const platform::PlistDictionary& store, const char* key)
{
    const platform::PlistValue* value = platform::valueForKey(store, key);
    // A missing key and a value that is not a date give the same answer, none.
    if (!value || !value->asDate())
        return std::nullopt;
    return *value->asDate();
}

std::optional<TimePoint> modificationDate(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    // The fraction of the second is kept because the result is compared with the launch date: with
    // a launch at 10.2 s, a report written at 10.7 s counts as newer, while whole seconds would
    // make it 10 and rule it out.
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(status.st_mtim.tv_sec) +
                                                                     std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
}

// The last item of the listing whose name begins, in any case, with the name and "_".
std::optional<std::string> lastReportIn(const std::string& folder, const std::string& name)
{
    // The underscore belongs to the prefix, so that "Reel" finds "reel_1.crash" but not
    // "ReelKeep_1.crash".
    const std::string prefix = platform::asciiLowercased(name + "_");
    std::optional<std::string> last;
    for (const std::string& item : platform::FileManager::contentsOfDirectory(folder))
        if (platform::asciiLowercased(item).starts_with(prefix))
            last = appendingPathComponent(folder, item);
    return last;
}

// Where crash reports are looked for, in this order.
std::vector<std::string> crashReportFolders()
{
    // The user's two folders come first, then the same two below logDirectory(false). A folder
    // whose path cannot be built is left out.
    std::vector<std::string> folders;
    for (bool user : {true, false})
        for (const char* kind : {"CrashReporter", "DiagnosticReports"})
            if (auto folder = appendingPathComponent(FWLocalPaths::logDirectory(user), kind))
                folders.push_back(*folder);
    return folders;
}

void openWithBugReporter(const std::string& report)
{
    if (auto bundle = platform::Bundle::mainBundlePath()) {
        const std::string embedded = *bundle + "/Contents/Resources/Bug Reporter.app";
        if (platform::ApplicationBundle::isApplicationBundle(embedded)) {
            // The result of the launch is not looked at: the identifier below serves only when no
            // embedded application is found.
            platform::ApplicationBundle::launch(embedded, {report});
            return;
        }
    }
    platform::Workspace::openFiles({report}, FWBugReporter::kBugReporterIdentifier);
}

} // namespace

std::optional<std::string> FWBugReporter::startBugReporter(Settings& store, const std::optional<std::string>& name,
                                                           const std::optional<std::string>& plistPath)
{
    std::optional<std::string> report = checkForCrashes(store, name);
    // The stamp has a guard of its own, so the report already found is returned even when stamping
    // throws.
    FWException::guard("+[FWBugReporter startBugReporter:plistPath:delegate:]",
                       [&] { stamp(store, "launch", plistPath); });
    return report;
}

void FWBugReporter::stopBugReporter(Settings& store, const std::optional<std::string>& plistPath)
{
    FWException::guard("+[FWBugReporter stopBugReporter:]", [&] { stamp(store, "exit", plistPath); });
}

std::optional<std::string> FWBugReporter::checkForCrashes(const Settings& store, const std::optional<std::string>& name)
{
    std::optional<std::string> found;
    FWException::guard("+[FWBugReporter checkForCrashes:plistPath:]", [&] {
        const auto values = store.dictionary();
        if (!values)
            return;
        const auto launch = dateForKey(*values, "launch");
        // Without a launch date there is no earlier run to judge, as on the very first start.
        if (!launch)
            return;
        const std::string appName = name ? *name : platform::Bundle::mainBundleInfoString("CFBundleName").value_or("");
        // An empty name would shrink the prefix to "_" and could match files of other programs.
        if (appName.empty())
            return;
        // Launch 10:00 and exit 10:30 is an orderly end. Launch 11:00 with exit 10:30 means the
        // exit belongs to an earlier run, so the last one crashed; a missing exit date means the
        // same. Equal dates count as orderly.
        if (const auto exit = dateForKey(*values, "exit"); exit && *exit >= *launch)
            return;
        for (const std::string& folder : crashReportFolders()) {
            const auto report = lastReportIn(folder, appName);
            if (!report)
                continue;
            const auto modified = modificationDate(*report);
            // A report no newer than the launch stems from an earlier run; the next folder may
            // still hold the right one.
            if (!modified || *modified <= *launch)
                continue;
            // Opening comes before the assignment, so an exception here leaves the result at none.
            openWithBugReporter(*report);
            found = report;
            return;
        }
    });
    return found;
}

void FWBugReporter::chownPlist(const std::string& path)
{
    // The Mac keeps homes in /Users, this system in /home: the component after either is the user.
    std::istringstream components(path);
    std::string component;
    bool afterHomes = false;
    while (std::getline(components, component, '/')) {
        // The leading slash yields an empty first component: "/home/ana/x.plist" splits into "",
        // "home", "ana", "x.plist", and "ana" becomes the owner.
        if (component.empty())
            continue;
        // Only the first match counts. The "--" below ends the options, so that a name beginning
        // with "-" is not read as one.
        if (afterHomes) {
            // Never through a link: a super-user process would otherwise hand its target to the user.
            FWTask::runTask(platform::systemToolPath(platform::SystemTool::Chown), {"-h", "--", component, path});
            return;
        }
        afterHomes = component == "Users" || component == "home";
    }
}

} // namespace reelkeep
