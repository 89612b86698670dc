#include "support/FWFileManager.h"

#include "foundation/FWLocalPaths.h"
#include "platform/files/FileManager.h"
#include "platform/files/PathNames.h"
#include "platform/process/MainThreadWait.h"
#include "platform/desktop/Trash.h"
#include "support/FWAuthorization.h"
#include "support/FWLog.h"

#include <sys/stat.h>

namespace reelkeep {
namespace {

bool itemExists(const std::string& path)
{
    // lstat looks at the link itself, so a link whose target is gone still exists here and can be
    // removed or trashed.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

platform::MainThreadDispatcher& FWFileManager::directDispatcher()
{
    // Built on the first call and kept until the program ends, so the reference handed out as a
    // default argument stays valid.
    static platform::DirectDispatcher dispatcher;
    return dispatcher;
}

bool FWFileManager::copyFile(const Path& source, const Path& destination, bool shouldAuth)
{
    if (!source) {
        FWLog::appendLogAndPrint("Error copying file: source path is nil");
        return false;
    }
    if (!destination) {
        FWLog::appendLogAndPrint("Error copying file %@: destination path is nil", *source);
        return false;
    }
    unlockFolder(platform::deletingLastPathComponent(*destination));
    const platform::Outcome copied = platform::FileManager::copyItem(*source, *destination);
    if (copied)
        return true;
    FWLog::appendLog("Error copying file: %@. Authorizing...", copied.failure().text());
    return shouldAuth && FWAuthorization::sharedController().authCopyFile(source, destination);
}

bool FWFileManager::moveFile(const std::string& source, const std::string& destination, bool shouldAuth)
{
    unlockFile(destination);
    unlockFolder(appendingPathComponent(destination, platform::lastPathComponent(source)));
    const platform::Outcome moved = platform::FileManager::moveItem(source, destination);
    if (moved)
        return true;
    FWLog::appendLog("Error moving file: %@. Authorizing...", moved.failure().text());
    return shouldAuth && FWAuthorization::sharedController().authMoveFile(source, destination);
}

bool FWFileManager::createDirectory(const std::string& path, bool shouldAuth)
{
    const platform::Outcome created = platform::FileManager::createDirectory(path);
    if (created)
        return true;
    FWLog::appendLog("Error creating folder: %@. Authorizing...", created.failure().text());
    return shouldAuth && FWAuthorization::sharedController().authCreateDir(path);
}

bool FWFileManager::removeFile(const std::string& path, bool shouldAuth)
{
    unlockFile(path);
    if (!itemExists(path))
        return true;
    const platform::Outcome removed = platform::FileManager::removeItem(path);
    if (removed)
        return true;
    FWLog::appendLog("Error removing file: %@. Authorizing...", removed.failure().text());
    return shouldAuth && FWAuthorization::sharedController().authRemoveFile(path);
}

bool FWFileManager::trashFile(const std::string& path, bool shouldAuth)
{
    unlockFile(path);
    if (!itemExists(path))
        return true;
    const FWLocalPaths::Path trash = FWLocalPaths::trashDirectory();
    // Without a Trash folder the plain attempt is skipped and the privileged one follows directly.
    if (trash && platform::recycleItem(path, *trash))
        return true;
    return shouldAuth && FWAuthorization::sharedController().authTrashFile(path);
}

bool FWFileManager::trashDirectoryContents(const std::string& path, bool shouldAuth)
{
    bool allWent = true;
    // The call stands left of && so that it runs for the remaining items after one has failed; the
    // other way round, the first failure would skip the rest. An empty folder gives true.
    for (const std::string& name : platform::FileManager::contentsOfDirectory(path))
        allWent = trashFile(appendingPathComponent(path, name), shouldAuth) && allWent;
    return allWent;
}

template <class Condition> bool FWFileManager::waitFor(bool started, Seconds timeout, Condition&& condition)
{
    if (!started)
        return false;
    const auto start = std::chrono::steady_clock::now();
    while (!condition() && std::chrono::steady_clock::now() - start < timeout)
        platform::waitHandlingEvents(std::chrono::milliseconds(300));
    return condition();
}

bool FWFileManager::copyFile(const std::string& source, const std::string& destination, Seconds timeout)
{
    return waitFor(copyFile(Path(source), Path(destination)), timeout, [&] { return itemExists(destination); });
}

bool FWFileManager::moveFile(const std::string& source, const std::string& destination, Seconds timeout)
{
    // A move is judged by the source having gone, not by the destination having appeared.
    return waitFor(moveFile(source, destination), timeout, [&] { return !itemExists(source); });
}

bool FWFileManager::createDirectory(const std::string& path, Seconds timeout)
{
    return waitFor(createDirectory(path), timeout, [&] { return isDirectoryAtPath(path); });
}

bool FWFileManager::removeFile(const std::string& path, Seconds timeout)
{
    return waitFor(removeFile(path, true), timeout, [&] { return !itemExists(path); });
}

bool FWFileManager::trashFile(const std::string& path, Seconds timeout)
{
    return waitFor(trashFile(path), timeout, [&] { return !itemExists(path); });
}

bool FWFileManager::copyContentsOfDirectory(const std::string& source, const std::string& destination, Seconds timeout)
{
    // Each item gets the full timeout: ten items with five seconds each may wait about fifty
    // seconds in all. Items copied before a failure stay in place.
    for (const std::string& name : platform::FileManager::contentsOfDirectory(source))
        if (!copyFile(appendingPathComponent(source, name), appendingPathComponent(destination, name), timeout))
            return false;
    return true;
}

} // namespace reelkeep
