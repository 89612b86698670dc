#include "watch/FWLaunchd.h"

#include "foundation/FWLocalPaths.h"
#include "foundation/WindowBridge.h"
#include "platform/diagnostics/Console.h"
#include "platform/text/Format.h"
#include "platform/files/NoFollowOperations.h"
#include "platform/plist/PropertyList.h"
#include "platform/desktop/SystemTools.h"
#include "watch/LaunchdPrivileges.h"
#include "watch/ToolRunner.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace reelkeep {

using platform::SystemTool;
using platform::systemToolPath;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kPermissionsText = "Please check you have correct permissions for the directory %@.";
constexpr double kLaunchctlTimeoutSeconds = 10;
// How long a privileged move may take before its temporary file is left behind for it.
constexpr auto kPrivilegedMoveWait = 30s;

// The error_code overload keeps a failed lookup from throwing; such a path counts as absent.
bool exists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// A folder of the process's own under the temporary folder: a file written there cannot be swapped
// by another user before it is moved into place with administrator rights.
class PrivateTempFolder {
public:
    PrivateTempFolder()
    {
        std::string pattern = appendingPathComponent(FWLocalPaths::tempDirectory(), "reelkeep-launchd.XXXXXX");
        // mkdtemp fills in the X's in place and creates the folder with access for its owner only.
        // On failure m_path stays empty, which installWithPrivileges() tests for.
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~PrivateTempFolder()
    {
        if (!m_path.empty() && !m_keep) {
            std::error_code ignored;
            fs::remove_all(m_path, ignored);
        }
    }
    // A copy's destructor would remove the folder while the original still needs it.
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const std::string& path() const { return m_path; }
    void keep() { m_keep = true; }

private:
    std::string m_path;
    bool m_keep = false;
};

// The privileged move returns once its tool has started; wait for it to take the file away.
bool waitUntilMoved(const std::string& source)
{
    // The first second of sleep counts towards the 30. The file is looked up once more at the end,
    // so a move that finishes during the last pause still succeeds.
    const auto deadline = std::chrono::steady_clock::now() + kPrivilegedMoveWait;
    std::this_thread::sleep_for(1s);
    while (exists(source) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(300ms);
    return !exists(source);
}

} // namespace

FWLaunchd::FWLaunchd(WindowBridge& window, ToolRunner& tools, LaunchdPrivileges& privileges)
    : m_window(window), m_tools(tools), m_privileges(privileges)
{
}

std::optional<std::string> FWLaunchd::jobFolder(bool user, bool launchAgent)
{
    return appendingPathComponent(FWLocalPaths::libraryDirectory(user), launchAgent ? "LaunchAgents" : "LaunchDaemons");
}

std::optional<std::string> FWLaunchd::jobFile(const std::string& name, bool user, bool launchAgent)
{
    const auto folder = jobFolder(user, launchAgent);
    if (!folder)
        return std::nullopt;
    return *folder + platform::stringWithFormat("/%@.plist", name);
}

bool FWLaunchd::startLaunchAgent(const std::string& name, const platform::PlistDictionary& settings, bool user)
{
    return startJob(name, settings, user, true, false, std::nullopt);
}

bool FWLaunchd::startJob(const std::string& name, const platform::PlistDictionary& settings, bool user,
                         bool launchAgent, bool shouldAuth, const std::optional<std::string>& killProcessName)
{
    const auto folder = jobFolder(user, launchAgent);
    if (!folder)
        return false;
    const std::string file = *jobFile(name, user, launchAgent);
    std::error_code ignored;
    fs::create_directories(*folder, ignored);

    // The old file is replaced by the rename of the new one, never deleted first: a kill or a full
    // disk in between would leave no job at all.
    if (exists(file))
        stopJob(name, user, launchAgent);

    bool privileged = shouldAuth;
    if (!platform::PropertyList::writeFile(file, platform::PlistValue(settings))) {
        if (!installWithPrivileges(name, settings, *folder, file))
            return false;
        privileged = true;
    }

    if (killProcessName)
        m_tools.runTask(systemToolPath(SystemTool::Killall), {*killProcessName});

    const std::string& chown = systemToolPath(SystemTool::Chown);
    const std::string& chmod = systemToolPath(SystemTool::Chmod);
    if (privileged) {
        if (!user) {
            m_privileges.authExecTask(chown, {"root:wheel", file});
            std::this_thread::sleep_for(500us);
        }
        m_privileges.authExecTask(chmod, {"644", file});
        std::this_thread::sleep_for(1s);
    } else {
        if (!user)
            m_tools.runTask(chown, {"-h", "root:wheel", file});
        platform::NoFollow::setModeOfPath(file, 0644); // never through a link
    }

    const std::string& launchctl = systemToolPath(SystemTool::Launchctl);
    m_tools.runTask(launchctl, {"unload", file}, kLaunchctlTimeoutSeconds);
    m_tools.runTask(launchctl, {"load", file}, kLaunchctlTimeoutSeconds);
    return true;
}

bool FWLaunchd::installWithPrivileges(const std::string& name, const platform::PlistDictionary& settings,
                                      const std::string& folder, const std::string& file)
{
    PrivateTempFolder temp;
    // An empty name stands for a temporary folder that could not be created and takes the same
    // error exit as a failed write.
    const std::string tempFile = temp.path().empty() ? std::string() : temp.path() + "/" + name + ".plist";
    if (tempFile.empty() || !platform::PropertyList::writeFile(tempFile, platform::PlistValue(settings))) {
        platform::consoleLog(platform::stringWithFormat(
            "Error: Unable to write LaunchAgent data. Please check you have correct permissions for the directory %@",
            folder));
        showSheet("Error: Unable to write LaunchAgent data", folder);
        return false;
    }

    // The move replaces a job file; only something else in the way (a folder) is removed first.
    std::error_code ignored;
    // symlink_status() does not follow links, so a symbolic link to a regular file also counts as
    // being in the way and is removed.
    if (exists(file) && !fs::is_regular_file(fs::symlink_status(file, ignored))) {
        m_privileges.authRemoveFile(file);
        std::this_thread::sleep_for(500us);
    }

    platform::consoleLog("Unable to write plist - trying to authorize...");
    if (!m_privileges.authMoveFile(tempFile, file)) {
        platform::consoleLog(platform::stringWithFormat(
            "Error: Unable to create LaunchAgent. Please check you have correct permissions for the directory %@",
            folder));
        showSheet("Error: Unable to create LaunchAgent", folder);
        return false;
    }
    if (!waitUntilMoved(tempFile))
        temp.keep(); // the move has not run yet and still needs its source
    return true;
}

void FWLaunchd::removeLaunchAgent(const std::string& name, bool user) { removeJob(name, user, true, true); }

void FWLaunchd::removeJob(const std::string& name, bool user, bool launchAgent, bool shouldAuth)
{
    // Runs even when no job file is found, because stopJob() also removes the job by name.
    stopJob(name, user, launchAgent);
    const auto file = jobFile(name, user, launchAgent);
    if (!file || !exists(*file))
        return;
    std::error_code error;
    // Deleting as the current user is tried first, so administrator rights are asked for only when
    // that fails and shouldAuth allows it.
    if (fs::remove(*file, error))
        return;
    if (shouldAuth && !m_privileges.authRemoveFile(*file)) {
        showSheet("Error: Unable to remove LaunchAgent", jobFolder(user, launchAgent).value_or(""));
        return;
    }
    std::this_thread::sleep_for(500us);
}

void FWLaunchd::stopJob(const std::string& name, bool user, bool launchAgent)
{
    const auto file = jobFile(name, user, launchAgent);
    if (!file)
        return;
    const std::string& launchctl = systemToolPath(SystemTool::Launchctl);
    m_tools.runTask(launchctl, {"unload", *file});
    // This works on the label instead of the file, so it also reaches a job whose file is gone. It
    // needs name to be the job's Label as well as its file name.
    m_tools.runTask(launchctl, {"remove", name});
}

void FWLaunchd::showSheet(const std::string& message, const std::string& folder)
{
    AlertRequest request;
    request.messageText = message;
    request.informativeText = platform::stringWithFormat(kPermissionsText, folder);
    m_window.showAlert(request);
}

} // namespace reelkeep
