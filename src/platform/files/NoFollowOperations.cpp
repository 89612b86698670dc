/*
 * Removes, copies, moves and changes file-system items by walking trees one name at a time
 * relative to open folder descriptors, so that a link put in a folder's place midway is not
 * entered. The public calls unpack their anchored paths and, for trees, hand over to removeAt()
 * and copyAt(), which recurse over the names from namesIn(). Copying clears the destination name
 * first, then creates the item, and sets its attributes last. Errors travel back as errno values;
 * a tree walk goes on past a failing entry but reports the first failure.
 */
#include "platform/files/NoFollowOperations.h"

#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::NoFollow {
namespace {

// The argument is evaluated before the call, so errno is still that of the system call tested in
// it.
int lastError(bool failed) { return failed ? errno : 0; }

// The names in a folder, without "." and "..".
std::vector<std::string> namesIn(int folder, int& error)
{
    std::vector<std::string> names;
    // closedir() also closes the descriptor it lists, so the listing gets a duplicate and the
    // caller's stays open.
    const int copy = ::dup(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> listing(copy < 0 ? nullptr : ::fdopendir(copy), ::closedir);
    if (!listing) {
        // Saved before close(), which may change errno. On success error is left alone, so callers
        // start it at 0.
        error = errno;
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    return names;
}

// With O_NOFOLLOW a link under this name fails to open, even if it replaced a folder after the
// caller's check.
UniqueFd openFolder(int parent, const std::string& name)
{
    return UniqueFd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Works depth first, because a folder can only be removed once it is empty. A link to a folder is
// not a folder here and is unlinked itself.
int removeAt(int parent, const std::string& name)
{
    struct stat info {};
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(info.st_mode))
        return lastError(::unlinkat(parent, name.c_str(), 0) != 0 && errno != ENOENT);
    UniqueFd folder = openFolder(parent, name);
    if (!folder)
        return errno;
    int error = 0;
    for (const std::string& inner : namesIn(folder.get(), error))
        if (const int failed = removeAt(folder.get(), inner); failed && !error)
            error = failed;
    // After an inner failure the folder still holds something, so its own removal is not tried. An
    // entry that vanished meanwhile counts as removed.
    return error ? error : lastError(::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT);
}

// What is in the way of a copy goes first, so that nothing is written through a link or into
// another file's hard link; a folder in the way of a folder is copied into.
int clearWay(int parent, const std::string& name, bool forFolder)
{
    struct stat info {};
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (forFolder && S_ISDIR(info.st_mode))
        return 0;
    // A file or link copied onto a folder therefore removes that folder with everything in it.
    return removeAt(parent, name);
}

int keepAttributes(int fd, const struct stat& info)
{
    const std::array<timespec, 2> times{info.st_atim, info.st_mtim};
    // The owner goes before the mode, since changing the owner can clear the set-user-id and
    // set-group-id bits that fchmod() then restores.
    if (::fchown(fd, info.st_uid, info.st_gid) != 0 || ::fchmod(fd, info.st_mode & 07777) != 0 ||
        ::futimens(fd, times.data()) != 0)
        return errno;
    return 0;
}

int copyAt(int sourceParent, const std::string& source, int parent, const std::string& name);

int copyLink(int sourceParent, const std::string& source, int parent, const std::string& name, const struct stat& info)
{
    // readlinkat() adds no terminator, so the text is built from the length it returns.
    std::vector<char> target(static_cast<std::size_t>(info.st_size) + 1);
    const ssize_t length = ::readlinkat(sourceParent, source.c_str(), target.data(), target.size());
    if (length < 0)
        return errno;
    const std::string text(target.data(), static_cast<std::size_t>(length));
    if (::symlinkat(text.c_str(), parent, name.c_str()) != 0)
        return errno;
    return lastError(::fchownat(parent, name.c_str(), info.st_uid, info.st_gid, AT_SYMLINK_NOFOLLOW) != 0);
}

int copyFile(int sourceParent, const std::string& source, int parent, const std::string& name)
{
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the file's place; the check on
    // the open descriptor then turns it away.
    UniqueFd in(::openat(sourceParent, source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!in || ::fstat(in.get(), &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return EPERM;
    // O_EXCL demands a new file, which is why clearWay() must run first. Mode 0600 keeps others
    // out until keepAttributes() sets the final mode.
    UniqueFd out(::openat(parent, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out)
        return errno;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : keepAttributes(out.get(), info);
        // A write may take only part of the buffer, and an interrupted one adds nothing to done
        // and is tried again.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out.get(), buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno != EINTR)
                return errno;
            done += put > 0 ? put : 0;
        }
    }
}

int copyFolder(int sourceParent, const std::string& source, int parent, const std::string& name,
               const struct stat& info)
{
    UniqueFd from = openFolder(sourceParent, source);
    if (!from)
        return errno;
    // Mode 0700 lets the entries be created even when the source folder's own mode forbids
    // writing. An existing folder is merged into.
    if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    UniqueFd to = openFolder(parent, name);
    if (!to)
        return errno;
    int error = 0;
    for (const std::string& inner : namesIn(from.get(), error))
        if (const int failed = copyAt(from.get(), inner, to.get(), inner); failed && !error)
            error = failed;
    // Attributes come after the contents, as each entry added would change the folder's
    // modification time again.
    return error ? error : keepAttributes(to.get(), info);
}

int copyAt(int sourceParent, const std::string& source, int parent, const std::string& name)
{
    struct stat info {};
    if (::fstatat(sourceParent, source.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    // Checked before clearWay(), so that a source of an uncopied kind, such as a socket, does not
    // cost the destination its present item.
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        return EPERM;
    if (const int error = clearWay(parent, name, S_ISDIR(info.st_mode)))
        return error;
    if (S_ISLNK(info.st_mode))
        return copyLink(sourceParent, source, parent, name, info);
    if (S_ISDIR(info.st_mode))
        return copyFolder(sourceParent, source, parent, name, info);
    return copyFile(sourceParent, source, parent, name);
}

} // namespace

int removeItem(const AnchoredPath& item) { return removeAt(item.parent.get(), item.name); }

int copyItem(const AnchoredPath& source, const AnchoredPath& destination)
{
    return copyAt(source.parent.get(), source.name, destination.parent.get(), destination.name);
}

int moveItem(const AnchoredPath& source, const AnchoredPath& destination)
{
    if (::renameat(source.parent.get(), source.name.c_str(), destination.parent.get(), destination.name.c_str()) == 0)
        return 0;
    // Only a move between file systems falls through to copying; any other failure leaves both
    // sides as they were.
    if (errno != EXDEV)
        return errno;
    const int copied = copyItem(source, destination);
    // The source goes only after a complete copy; a failed copy leaves it in place.
    return copied ? copied : removeItem(source);
}

// Steps down from the root, making and then opening one folder at a time: "/a/b" gives the steps
// "a" and "b".
int makeFolders(const std::string& path)
{
    if (!isPlainAbsolutePath(path))
        return EINVAL;
    UniqueFd folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t start = 1; folder && start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string step = path.substr(start, end - start);
        // EEXIST may also mean a file or a link; the open below refuses both, which ends the loop
        // with its error.
        if (::mkdirat(folder.get(), step.c_str(), 0777) != 0 && errno != EEXIST)
            return errno;
        // The new descriptor is opened from the old one before reset() lets the old one go. O_PATH
        // needs no read permission on the folder.
        folder.reset(::openat(folder.get(), step.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        start = end + 1;
    }
    return folder ? 0 : errno;
}

int touchItem(const AnchoredPath& item)
{
    if (::utimensat(item.parent.get(), item.name.c_str(), nullptr, AT_SYMLINK_NOFOLLOW) == 0)
        return 0;
    return errno == ENOENT ? 0 : errno;
}

int setMode(const AnchoredPath& item, mode_t mode)
{
    // A link has no mode of its own here: the call refuses it rather than reach its target.
    return lastError(::fchmodat(item.parent.get(), item.name.c_str(), mode, AT_SYMLINK_NOFOLLOW) != 0);
}

// Only the last step is guarded against links; earlier ones are resolved as usual, and a relative
// path starts at the working directory.
int setModeOfPath(const std::string& path, mode_t mode)
{
    return lastError(::fchmodat(AT_FDCWD, path.c_str(), mode, AT_SYMLINK_NOFOLLOW) != 0);
}

// Unlike setMode(), this works on a link and changes the owner of the link itself.
int setOwner(const AnchoredPath& item, uid_t owner, gid_t group)
{
    return lastError(::fchownat(item.parent.get(), item.name.c_str(), owner, group, AT_SYMLINK_NOFOLLOW) != 0);
}

} // namespace platform::NoFollow
