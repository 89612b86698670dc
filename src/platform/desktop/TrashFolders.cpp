#include "platform/desktop/TrashFolders.h"

#include "platform/files/FileManager.h"
#include "platform/files/PathNames.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::optional<dev_t> deviceOf(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_dev;
}

// The home Trash may not exist yet: the volume is that of its nearest existing folder.
std::optional<dev_t> deviceOfNearest(std::string path)
{
    for (;;) {
        if (const auto device = deviceOf(path))
            return device;
        const std::string parent = deletingLastPathComponent(path);
        if (parent.empty() || parent == path)
            return std::nullopt;
        path = parent;
    }
}

// The mount point above the folder: the last ancestor on the same device.
std::string topdirOf(std::string folder, dev_t device)
{
    while (folder != "/") {
        const std::string parent = deletingLastPathComponent(folder);
        const std::string above = parent.empty() ? "/" : parent;
        if (deviceOf(above) != device)
            break;
        folder = above;
    }
    return folder;
}

// A folder, never a link, made with mode 0700 when missing. On a shared volume it must be this
// user's own, or someone else could read or swap what is trashed.
bool trashSubfolder(const std::string& path, bool mustOwn)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (!mustOwn || info.st_uid == ::geteuid());
}

bool withSubfolders(const std::string& trash, bool mustOwn = true)
{
    return trashSubfolder(trash, mustOwn) && trashSubfolder(trash + "/files", mustOwn) &&
           trashSubfolder(trash + "/info", mustOwn);
}

std::optional<std::string> volumeTrash(const std::string& topdir)
{
    const std::string uid = std::to_string(::geteuid());
    const std::string shared = topdir == "/" ? "/.Trash" : topdir + "/.Trash";
    struct stat info {};
    // A shared Trash counts only as a real sticky folder: a link could send files anywhere.
    if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) &&
        withSubfolders(shared + "/" + uid))
        return shared + "/" + uid;
    const std::string own = shared + "-" + uid;
    if (withSubfolders(own))
        return own;
    return std::nullopt;
}

} // namespace

Result<TrashFolder> trashFolderForItem(const std::string& path, const std::string& homeTrash)
{
    const std::string parent = deletingLastPathComponent(path);
    const std::optional<dev_t> device = deviceOf(path);
    if (device && *device != deviceOfNearest(homeTrash)) {
        const std::string topdir = topdirOf(parent.empty() ? "/" : parent, *device);
        if (auto trash = volumeTrash(topdir))
            return TrashFolder{*trash, topdir};
        // A volume without a Trash of its own: the home Trash, across volumes.
    }
    if (const Outcome created = FileManager::createDirectory(deletingLastPathComponent(homeTrash)); !created)
        return created.failure();
    // The super-user acting for the console user trashes into that user's own Trash.
    if (!withSubfolders(homeTrash, false))
        return Failure{"Could not make the Trash folders in " + homeTrash, homeTrash, errno ? errno : EPERM};
    return TrashFolder{homeTrash, ""};
}

} // namespace platform
