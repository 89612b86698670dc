/*
 * Runs system tools that copy, move, delete, create and trash items with administrator rights. An
 * operation makes its path checks, builds an argument list and, as a rule, hands it to
 * authExecTask, which runs the tool directly for the super-user and otherwise obtains the right
 * through authStart before calling the privilege service. The recorded right, the GUI flag, the
 * service and the clock are shared state, which small accessors read and write under m_lock. They
 * release it before a dialog or a tool starts, so a long wait there does not block other threads'
 * accessors.
 */
#include "support/FWAuthorization.h"

#include "foundation/FWLocalPaths.h"
#include "platform/diagnostics/Console.h"
#include "platform/files/FileManager.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"
#include "platform/files/SearchPaths.h"
#include "platform/desktop/SystemTools.h"
#include "platform/desktop/Trash.h"
#include "support/FWLog.h"
#include "support/FWTask.h"

#include <chrono>
#include <ctime>
#include <sys/stat.h>
#include <thread>

namespace reelkeep {

using platform::SystemTool;
using platform::systemToolPath;

namespace {

bool itemExists(const std::string& path)
{
    // lstat looks at a link itself, so a symbolic link whose target is gone still counts as an
    // existing item.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

void console(std::string_view format, const std::string& argument)
{
    platform::consoleLog(platform::stringWithFormat(format, argument));
}

std::string localTimeStamp(std::chrono::system_clock::time_point time)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&now, &local);
    // Fourteen digits and the closing null take 15 of the 16 characters for a four-digit year.
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    return stamp;
}

} // namespace

// The static is initialised once even when several threads call at the same time.
FWAuthorization& FWAuthorization::sharedController(bool withGUI)
{
    static FWAuthorization shared(withGUI, std::make_shared<platform::PolkitAdminPrivileges>());
    return shared;
}

// The clock is set from the start, so clock() can dereference m_clock without a null test.
FWAuthorization::FWAuthorization(bool hasGUI, std::shared_ptr<platform::AdminPrivileges> privileges)
    : m_hasGUI(hasGUI), m_privileges(std::move(privileges)), m_clock(&systemClock())
{
}

bool FWAuthorization::isSuperUser() { return platform::effectiveUserId() == 0; }

bool FWAuthorization::isProtectedFolder(const std::string& path)
{
    return FWLocalPaths::isPathSystemDirectory(path, true);
}

// m_lock is not recursive: code that holds it must not call another of these accessors.
std::optional<FWAuthorization::AuthorizationRef> FWAuthorization::authRef() const
{
    std::lock_guard guard(m_lock);
    return m_authRef;
}

void FWAuthorization::setAuthRef(std::optional<AuthorizationRef> ref)
{
    std::lock_guard guard(m_lock);
    m_authRef = ref;
}

bool FWAuthorization::hasGUI() const
{
    std::lock_guard guard(m_lock);
    return m_hasGUI;
}

void FWAuthorization::setHasGUI(bool hasGUI)
{
    std::lock_guard guard(m_lock);
    m_hasGUI = hasGUI;
}

void FWAuthorization::setPrivileges(std::shared_ptr<platform::AdminPrivileges> privileges)
{
    std::lock_guard guard(m_lock);
    m_privileges = std::move(privileges);
}

// Hands out a shared owner, so a service that setPrivileges replaces meanwhile lives on until the
// call using it has ended.
std::shared_ptr<platform::AdminPrivileges> FWAuthorization::privileges() const
{
    std::lock_guard guard(m_lock);
    return m_privileges;
}

// Only the address is kept: the clock must outlive its use here.
void FWAuthorization::setClock(const Clock& clock)
{
    std::lock_guard guard(m_lock);
    m_clock = &clock;
}

const Clock& FWAuthorization::clock() const
{
    std::lock_guard guard(m_lock);
    return *m_clock;
}

// The super-user counts as authorized although authRef stays empty; an empty authRef alone
// therefore does not mean that the right is lacking.
bool FWAuthorization::isAuthorized() const { return isSuperUser() || authRef().has_value(); }

bool FWAuthorization::canAuthorize() const { return hasGUI() || isSuperUser(); }

bool FWAuthorization::authStart()
{
    // While a right is recorded this answers at once, so a caller that wants the dialog again must
    // clear authRef first.
    if (isAuthorized())
        return true;
    if (!hasGUI()) {
        platform::consoleLog("Unable to authorize");
        return false;
    }
    // The dialog is modal: the calling thread waits for the user's answer.
    const bool granted = privileges()->requestAdminRight();
    setAuthRef(granted ? std::optional(AuthorizationRef::AdminDialog) : std::nullopt);
    return granted;
}

// Unlike authStart, this checks the credentials even when a right is already recorded, and an
// unsuccessful check clears that record. A missing name or password returns earlier and leaves it
// as it was.
bool FWAuthorization::authStartWithUser(const std::optional<std::string>& user,
                                        const std::optional<std::string>& password)
{
    if (isSuperUser())
        return true;
    if (!user || !password)
        return false;
    const platform::CredentialCheck check = privileges()->checkAdminCredentials(*user, *password);
    switch (check.outcome) {
    case platform::CredentialCheck::Outcome::Accepted:
        // The checked name and password also obtain the right itself, without the dialog.
        if (privileges()->requestAdminRightAs(*user, *password)) {
            setAuthRef(AuthorizationRef::NameAndPassword);
            return true;
        }
        // Correct credentials that did not obtain the right end like refused ones: the record is
        // cleared and the failure logged.
        break;
    // Kept apart from a refusal, so that a service error is reported with its code and not as a
    // wrong password.
    case platform::CredentialCheck::Outcome::ServiceUnavailable:
        setAuthRef(std::nullopt);
        platform::consoleLog(platform::stringWithFormat("Unable to create authRef - error %d", check.code));
        return false;
    case platform::CredentialCheck::Outcome::Refused:
        break;
    }
    setAuthRef(std::nullopt);
    FWLog::appendLogAndPrint("Authorization failed. Invalid username or password");
    return false;
}

void FWAuthorization::authEnd()
{
    // The helper holds the right; once it has gone, the next privileged call asks again.
    privileges()->giveUpAdminRight();
    setAuthRef(std::nullopt);
}

int FWAuthorization::authExecTask(const std::string& toolPath, const std::vector<std::string>& parameters, bool async)
{
    // Tested before any right is requested, so a missing tool never brings up the dialog.
    if (!itemExists(toolPath)) {
        console("Unable to execute task: path %@ doesn't exist", toolPath);
        return kStatusToolMissing;
    }
    if (isSuperUser()) {
        if (async) {
            FWTask::runTaskAndReturn(toolPath, parameters);
            return kStatusSuccess;
        }
        // A tool that could not be started did nothing; that is no success.
        return FWTask::runTask(toolPath, parameters) ? kStatusSuccess : kStatusToolMissing;
    }
    if (!isAuthorized())
        authStart();
    // Asks for the recorded state again instead of using authStart's answer; a refused dialog or a
    // missing GUI ends here.
    if (!isAuthorized())
        return kStatusNotAuthorized;
    // The last argument is the reverse of async: true for a caller that passed async as false.
    int status = privileges()->runPrivileged(toolPath, parameters, !async);
    if (status == platform::AdminPrivileges::kNoRight) {
        // The helper has ended (killed, or gone with the right): the right is asked for again, once.
        setAuthRef(std::nullopt);
        // The record had to be cleared first, or authStart would return true without asking. If
        // the right is refused, status keeps kNoRight and the test below turns it into
        // kStatusNotAuthorized.
        status = authStart() ? privileges()->runPrivileged(toolPath, parameters, !async) : status;
        if (status == platform::AdminPrivileges::kNoRight) {
            setAuthRef(std::nullopt);
            return kStatusNotAuthorized;
        }
    }
    return status;
}

bool FWAuthorization::authCopyFile(const std::optional<std::string>& oldPath, const std::optional<std::string>& newPath)
{
    if (!oldPath) {
        platform::consoleLog("Error in authCopyFile: old path is null");
        return false;
    }
    if (!newPath) {
        platform::consoleLog("Error in authCopyFile: new path is null");
        return false;
    }
    if (!itemExists(*oldPath))
        return false;
    // "--": a path can never be taken for an option of a tool that runs with the right.
    const std::vector<std::string> arguments{"-f", "-p", "-R", "--", *oldPath, *newPath};
    // The super-user's copy is started directly and true is returned at once, without a status.
    // authMoveFile and authCreateDir do the same.
    if (isSuperUser()) {
        FWTask::runTaskAndReturn(systemToolPath(SystemTool::Copy), arguments);
        return true;
    }
    return authExecTask(systemToolPath(SystemTool::Copy), arguments) == kStatusSuccess;
}

bool FWAuthorization::authMoveFile(const std::optional<std::string>& oldPath, const std::optional<std::string>& newPath)
{
    if (!oldPath) {
        platform::consoleLog("Error in authMoveFile: old path is null");
        return false;
    }
    if (!newPath) {
        platform::consoleLog("Error in authMoveFile: new path is null");
        return false;
    }
    // Comes before the existence test and before any request for the right, so a protected source
    // is turned down without a dialog.
    if (isProtectedFolder(*oldPath)) {
        console("Unable to move path %@ because it is a system directory.", *oldPath);
        return false;
    }
    if (!itemExists(*oldPath))
        return false;
    const std::vector<std::string> arguments{"-f", "--", *oldPath, *newPath};
    if (isSuperUser()) {
        FWTask::runTaskAndReturn(systemToolPath(SystemTool::Move), arguments);
        return true;
    }
    return authExecTask(systemToolPath(SystemTool::Move), arguments) == kStatusSuccess;
}

bool FWAuthorization::authRemoveFile(const std::string& path)
{
    if (isProtectedFolder(path)) {
        console("Unable to delete path %@ because it is a system directory.", path);
        return false;
    }
    // There is no existence test here: with -f the tool accepts a path that is already gone.
    return authExecTask(systemToolPath(SystemTool::Remove), {"-Rdf", "--", path}) == kStatusSuccess;
}

bool FWAuthorization::authCreateDir(const std::string& path)
{
    const std::vector<std::string> arguments{"-p", "--", path};
    if (isSuperUser()) {
        FWTask::runTaskAndReturn(systemToolPath(SystemTool::MakeDirectory), arguments);
        return true;
    }
    if (authExecTask(systemToolPath(SystemTool::MakeDirectory), arguments) != kStatusSuccess)
        return false;
    // The tool was started without being waited for. This pause lasts half a millisecond and does
    // not check that the folder exists.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    return true;
}

bool FWAuthorization::authMoveFolderContents(const std::string& folder, const std::string& destination)
{
    if (isProtectedFolder(folder)) {
        console("Unable to move contents of path %@ because it is a system directory.", folder);
        return false;
    }
    // The move stands left of && below, so it runs for each item even after one has failed. An
    // empty listing gives true, and the folder itself stays.
    bool allMoved = true;
    for (const std::string& name : platform::FileManager::contentsOfDirectory(folder))
        allMoved =
            authMoveFile(appendingPathComponent(folder, name), appendingPathComponent(destination, name)) && allMoved;
    return allMoved;
}

std::string FWAuthorization::trashNameForTakenTarget(const std::string& target, const std::string& itemPath,
                                                     std::chrono::system_clock::time_point now)
{
    // For the target "/T/clip.mov" and the item "/a/clip.mov" this gives
    // "/T/clip_20100305140709.mov": the base comes from the target, the extension from the item.
    return platform::deletingPathExtension(target) +
           platform::stringWithFormat("_%@.%@", localTimeStamp(now), platform::pathExtension(itemPath));
}

bool FWAuthorization::authTrashFile(const std::string& path, bool deleteOnRootAccount)
{
    if (isProtectedFolder(path)) {
        console("Unable to trash path %@ because it is a system directory.", path);
        return false;
    }
    if (isSuperUser() && deleteOnRootAccount)
        return authRemoveFile(path);

    const FWLocalPaths::Path trash = FWLocalPaths::trashDirectory();
    if (!trash)
        return false;
    // Read once, so that all attempts at a name share the same time stamp.
    const auto now = clock().now();
    // Attempts below 2 use the plain name, attempt 2 the stamped one. Attempt 3 passes the stamped
    // name to numberedTrashName with 2, attempt 4 with 3, and so on, so each further attempt gets
    // its own number.
    const auto naming = [&](const std::string& name, int attempt) {
        if (attempt < 2)
            return name;
        const std::string stamped = trashNameForTakenTarget(name, path, now);
        return attempt == 2 ? stamped : platform::numberedTrashName(stamped, attempt - 1);
    };
    // The name is reserved before the move, which then goes to exactly that entry.
    const platform::Result<platform::TrashEntry> entry = platform::reserveTrashEntry(path, *trash, naming);
    if (!entry) {
        FWLog::appendLog("Unable to move file to Trash");
        return false;
    }
    if (authMoveFile(path, entry->file))
        return true;
    // The move did not start, so the reserved name is given back and does not stay taken in the
    // Trash.
    platform::releaseTrashEntry(*entry);
    return false;
}

bool FWAuthorization::authTrashFolderContents(const std::string& folder, bool deleteOnRootAccount)
{
    if (isProtectedFolder(folder)) {
        console("Unable to trash folder contents of path %@ because it is a system directory.", folder);
        return false;
    }
    bool allWent = true;
    for (const std::string& name : platform::FileManager::contentsOfDirectory(folder)) {
        const std::string item = appendingPathComponent(folder, name);
        // Deleting passes async as false, so authExecTask uses runTask and its result decides;
        // authRemoveFile would only start the tool. Otherwise each item goes through
        // authTrashFile, with its own reserved name.
        const bool went =
            isSuperUser() && deleteOnRootAccount
                ? authExecTask(systemToolPath(SystemTool::Remove), {"-R", "-f", "--", item}, false) == kStatusSuccess
                : authTrashFile(item);
        // went is worked out before this line, so one failure does not keep later items from being
        // handled, yet the result stays false.
        allWent = went && allWent;
    }
    return allWent;
}

} // namespace reelkeep
