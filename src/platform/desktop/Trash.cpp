/*
 * Moves an item into the Trash in two steps: its .trashinfo is created first to claim a name, then
 * the item is moved to that name under files/. reserveTrashEntry() picks the Trash and tries names
 * until one is free in both info/ and files/. recycleItem() adds the move and gives the name back
 * when it fails. createInfo() reports through errno, by which the loop tells a taken name from a
 * real failure.
 */
#include "platform/desktop/Trash.h"

#include "platform/desktop/TrashFolders.h"
#include "platform/files/FileManager.h"
#include "platform/files/FileURL.h"
#include "platform/files/PathNames.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// lstat() does not follow links, so a link whose target is gone still exists here and can be
// trashed itself.
bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

Failure notMoved(const std::string& path, int code)
{
    return Failure{"Could not move " + path + " to the Trash", path, code};
}

std::string deletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Absolute in the home Trash; relative to the top of the volume in a volume's own Trash.
std::string originalPath(const std::string& absolute, const TrashFolder& trash)
{
    if (trash.topdir.empty())
        return absolute;
    // The root is a case of its own because appending a slash would give "//", which no path
    // starts with. On a volume at /mnt/disk, /mnt/disk/a/b.txt becomes a/b.txt.
    const std::string prefix = trash.topdir == "/" ? "/" : trash.topdir + "/";
    return absolute.starts_with(prefix) ? absolute.substr(prefix.size()) : absolute;
}

std::string trashInfo(const std::string& absolute, const TrashFolder& trash)
{
    return "[Trash Info]\nPath=" + urlEscapedPath(originalPath(absolute, trash)) + "\nDeletionDate=" + deletionDate() +
           "\n";
}

// The .trashinfo made exclusively; false when the name is taken (errno EEXIST) or on failure.
bool createInfo(const std::string& infoPath, const std::string& contents)
{
    const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The super-user trashing for the console user leaves an entry that user can read.
    struct stat folder {};
    // With mode 0600 only the owner can read the entry, so it takes the owner of the info folder.
    if (::geteuid() == 0 && ::stat(deletingLastPathComponent(infoPath).c_str(), &folder) == 0)
        (void)::fchown(fd, folder.st_uid, folder.st_gid);
    const bool written = ::write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
    // Saved at once because close() and unlink() may change errno, which the caller reads.
    const int code = errno;
    ::close(fd);
    if (!written) {
        ::unlink(infoPath.c_str());
        errno = code;
    }
    return written;
}

} // namespace

std::string numberedTrashName(const std::string& name, int attempt)
{
    if (attempt < 2)
        return name;
    // "notes" without an extension becomes "notes 2" at the second attempt, with no dot added.
    const std::string extension = pathExtension(name);
    const std::string base = deletingPathExtension(name) + " " + std::to_string(attempt);
    return extension.empty() ? base : base + "." + extension;
}

Result<TrashEntry> reserveTrashEntry(const std::string& path, const std::string& homeTrash, const TrashName& naming)
{
    if (!exists(path))
        return notMoved(path, ENOENT);
    const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
    const Result<TrashFolder> trash = trashFolderForItem(absolute, homeTrash);
    if (!trash)
        return trash.failure();
    const std::string contents = trashInfo(absolute, *trash);
    const std::string name = lastPathComponent(absolute);
    // Ends only with a free name or an error other than EEXIST, so naming has to give a different
    // name at each attempt.
    for (int attempt = 1;; ++attempt) {
        const std::string candidate = naming(name, attempt);
        TrashEntry entry{trash->path + "/files/" + candidate, trash->path + "/info/" + candidate + ".trashinfo"};
        if (!createInfo(entry.info, contents)) {
            if (errno == EEXIST)
                continue;
            return notMoved(path, errno);
        }
        // A file left under files/ without its entry still holds the name.
        if (!exists(entry.file))
            return entry;
        releaseTrashEntry(entry);
    }
}

// Removes the .trashinfo alone; whatever lies under files/ stays, as it may be another item that
// holds the name.
void releaseTrashEntry(const TrashEntry& entry) { ::unlink(entry.info.c_str()); }

Result<std::string> recycleItem(const std::string& path, const std::string& homeTrash)
{
    const Result<TrashEntry> entry = reserveTrashEntry(path, homeTrash);
    if (!entry)
        return entry.failure();
    // After a successful move the .trashinfo stays, as the record of where the item came from.
    if (const Outcome moved = FileManager::moveItem(path, entry->file); !moved) {
        releaseTrashEntry(*entry);
        return moved.failure();
    }
    return entry->file;
}

} // namespace platform
