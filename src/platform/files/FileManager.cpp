/*
 * Copies, measures, moves, removes and lists file system items. A recursive copy picks its method
 * by the lstat type of each item, creates files and folders with owner-only access, fills them and
 * then applies the metadata, while one CopyState carries the totals and the progress callback
 * through the recursion. Moving tries a rename first and falls back to copying and removing across
 * file systems. Copying and measuring list folders through the same reader, but an unreadable
 * folder fails a copy and counts as empty in a measurement.
 */
#include "platform/files/FileManager.h"

#include "platform/files/TemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace platform::FileManager {
namespace {

namespace fs = std::filesystem;

// Owns a descriptor and closes it on each way out of a function; release hands it over and leaves
// -1, so the destructor does not close it again.
struct UniqueDescriptor {
    explicit UniqueDescriptor(int descriptor) : fd(descriptor) {}
    ~UniqueDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    UniqueDescriptor(const UniqueDescriptor&) = delete;
    UniqueDescriptor& operator=(const UniqueDescriptor&) = delete;
    int release() { return std::exchange(fd, -1); }
    int fd;
};

Failure failed(const std::string& what, const std::string& path, int number) { return Failure{what, path, number}; }

// The attributes of the source itself, or with followLinks of the file a link names.
void copyExtendedAttributes(const std::string& source, const std::string& destination, bool followLinks = false)
{
    const auto list = followLinks ? ::listxattr : ::llistxattr;
    const auto get = followLinks ? ::getxattr : ::lgetxattr;
    // Without a buffer the call returns the size of the name list. Zero means no attributes and a
    // negative value an error; both leave nothing to copy.
    ssize_t size = list(source.c_str(), nullptr, 0);
    if (size <= 0)
        return;
    std::string names(static_cast<size_t>(size), '\0');
    size = list(source.c_str(), names.data(), names.size());
    // The names lie end to end, each closed by a zero byte: for "user.a" and "user.bc" start goes
    // 0, 7, 15, and the loop ends at size 15.
    for (size_t start = 0; size > 0 && start < static_cast<size_t>(size);) {
        const char* name = names.c_str() + start;
        start += std::strlen(name) + 1;
        const ssize_t length = get(source.c_str(), name, nullptr, 0);
        // start is already past this name, so skipping an unreadable attribute cannot repeat it.
        if (length < 0)
            continue;
        std::string value(static_cast<size_t>(length), '\0');
        const ssize_t got = get(source.c_str(), name, value.data(), value.size());
        // Attributes of namespaces the process may not write (security, trusted) are left behind.
        if (got >= 0)
            ::lsetxattr(destination.c_str(), name, value.data(), static_cast<size_t>(got), 0);
    }
}

// Owner, mode and times go on last: a read-only folder must still take its contents first.
void copyMetadata(const std::string& source, const std::string& destination, const struct stat& info)
{
    copyExtendedAttributes(source, destination);
    // The owner goes before the mode, because a change of owner can clear the set-user-ID and
    // set-group-ID bits.
    if (::geteuid() == 0)
        (void)::lchown(destination.c_str(), info.st_uid, info.st_gid);
    // chmod follows links, so for a link it would change the file the link names.
    if (!S_ISLNK(info.st_mode))
        ::chmod(destination.c_str(), info.st_mode & 07777);
    // For a folder this must follow its contents, since each entry created inside moves its
    // modification time.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::utimensat(AT_FDCWD, destination.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Passed by reference through the whole recursion, so the totals cover the entire tree. The
// callback is only referred to and must outlive this object.
struct CopyState {
    const CopyProgress& progress;
    std::uint64_t bytes = 0;
    std::uint64_t items = 0;

    bool tell() const { return !progress || progress(bytes, items); }
};

// Upper limit of one kernel copy step: a 20 MiB file is reported at 8, 16 and 20 MiB when no call
// comes up short.
constexpr size_t kChunkBytes = 8 * 1024 * 1024;

// The bytes of one open file into another, in chunks so that progress can be told and a stop
// noticed in between.
Outcome copyBytes(int in, int out, const std::string& source, const std::string& destination, CopyState& state)
{
    bool kernelCopy = true;
    std::vector<char> buffer;
    for (;;) {
        ssize_t copied = -1;
        if (kernelCopy) {
            // With null offsets the call uses and advances both file positions, so the read and
            // write fallback can carry on where the last kernel step ended.
            copied = ::copy_file_range(in, nullptr, out, nullptr, kChunkBytes, 0);
            // These errors lead to the fallback, which then serves for the rest of this file.
            if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernelCopy = false;
                continue;
            }
        } else {
            buffer.resize(1024 * 1024);
            copied = ::read(in, buffer.data(), buffer.size());
            // write may take fewer bytes than offered, so the rest is offered again; an
            // interrupted write adds nothing and is repeated.
            for (ssize_t written = 0; copied > 0 && written < copied;) {
                const ssize_t n = ::write(out, buffer.data() + written, static_cast<size_t>(copied - written));
                if (n < 0 && errno != EINTR)
                    return failed("Could not write " + destination, destination, errno);
                written += n > 0 ? n : 0;
            }
        }
        if (copied < 0) {
            if (errno == EINTR)
                continue;
            return failed("Could not copy " + source + " to " + destination, source, errno);
        }
        if (copied == 0)
            break;
        state.bytes += static_cast<std::uint64_t>(copied);
        if (!state.tell())
            return failed("Copy of " + source + " stopped", source, ECANCELED);
    }
    return {};
}

Outcome copyContents(const std::string& source, const std::string& destination, CopyState& state)
{
    UniqueDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0)
        return failed("Could not open " + source, source, errno);
    // O_EXCL refuses a file that has appeared at the destination, and 0600 keeps the bytes private
    // until copyMetadata applies the source's mode.
    UniqueDescriptor out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.fd < 0)
        return failed("Could not create " + destination, destination, errno);
    if (Outcome copied = copyBytes(in.fd, out.fd, source, destination, state); !copied)
        return copied;
    // close can be the first call to report a delayed write error, so its result counts. Releasing
    // first keeps the destructor from closing the same number twice.
    if (::close(out.release()) != 0)
        return failed("Could not write " + destination, destination, errno);
    return {};
}

Outcome copyTree(const std::string& source, const std::string& destination, CopyState& state);

Outcome copyFolder(const std::string& source, const std::string& destination, CopyState& state)
{
    // 0700 lets the owner fill the folder even when the source is read-only. mkdir fails on an
    // existing destination, so two folders are not merged.
    if (::mkdir(destination.c_str(), 0700) != 0)
        return failed("Could not create " + destination, destination, errno);
    Result<std::vector<std::string>> names = readDirectory(source);
    if (!names)
        return names.failure();
    for (const std::string& name : *names)
        if (Outcome copied = copyTree(source + "/" + name, destination + "/" + name, state); !copied)
            return copied;
    return {};
}

Outcome copyLink(const std::string& source, const std::string& destination)
{
    std::error_code code;
    // The link's text is copied unchanged, so a relative target is resolved from the new place.
    const fs::path target = fs::read_symlink(source, code);
    if (code)
        return failed("Could not read the link " + source, source, code.value());
    if (::symlink(target.c_str(), destination.c_str()) != 0)
        return failed("Could not create " + destination, destination, errno);
    return {};
}

Outcome copyTree(const std::string& source, const std::string& destination, CopyState& state)
{
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0)
        return failed("Could not copy " + source, source, errno);

    // Stays in force for a type without a branch below, such as a socket or device, so one such
    // item fails the whole copy.
    Outcome copied = failed("Could not copy " + source, source, ENOTSUP);
    if (S_ISLNK(info.st_mode))
        copied = copyLink(source, destination);
    else if (S_ISDIR(info.st_mode))
        copied = copyFolder(source, destination, state);
    else if (S_ISREG(info.st_mode))
        copied = copyContents(source, destination, state);
    if (!copied)
        return copied;
    copyMetadata(source, destination, info);
    // A folder is counted after its contents: one with two files reports 1, 2 and then 3 items.
    ++state.items;
    if (!state.tell())
        return failed("Copy of " + source + " stopped", source, ECANCELED);
    return {};
}

// Adds the item, then its children; one that cannot be examined adds nothing. A folder holding
// files of 10 and 20 bytes gives 3 items and 30 bytes.
void measure(const std::string& path, ItemTotals& totals)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return;
    ++totals.items;
    if (S_ISREG(info.st_mode))
        totals.bytes += static_cast<std::uint64_t>(info.st_size);
    if (S_ISDIR(info.st_mode))
        for (const std::string& name : contentsOfDirectory(path))
            measure(path + "/" + name, totals);
}

bool exists(const std::string& path)
{
    struct stat info {};
    // lstat looks at the name itself, so a dangling link counts as present.
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

Outcome copyItem(const std::string& source, const std::string& destination, const CopyProgress& progress)
{
    // This check must come before the copy: the cleanup below removes what stands at the
    // destination after a failure, and an item that was there before would be lost.
    if (exists(destination))
        return failed("Could not copy " + source + " to " + destination, destination, EEXIST);
    CopyState state{progress};
    Outcome copied = copyTree(source, destination, state);
    if (!copied && exists(destination)) {
        std::error_code ignored;
        // A cleanup error is dropped, so that the caller gets the reason the copy failed.
        fs::remove_all(destination, ignored);
    }
    return copied;
}

Outcome copyFileAtomically(const std::string& source, const std::string& destination)
{
    const std::string what = "Could not copy " + source + " to " + destination;
    if (exists(destination))
        return failed(what, destination, EEXIST);
    UniqueDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0)
        return failed("Could not open " + source, source, errno);
    if (!S_ISREG(info.st_mode))
        return failed(what, source, S_ISDIR(info.st_mode) ? EISDIR : ENOTSUP);

    removeStaleTemporaries(destination);
    Result<TemporaryFile> temp = TemporaryFile::create(destination, 0600);
    if (!temp)
        return temp.failure();
    // CopyState keeps a reference, hence a named object; being empty, it lets the copy run to its
    // end.
    static const CopyProgress kNoProgress;
    CopyState state{kNoProgress};
    if (Outcome copied = copyBytes(in.fd, temp->fd(), source, destination, state); !copied)
        return copied;
    // open followed a link at source, so the attributes must come from the file it names as well.
    copyExtendedAttributes(source, temp->path(), true);
    if (::geteuid() == 0)
        (void)::fchown(temp->fd(), info.st_uid, info.st_gid);
    ::fchmod(temp->fd(), info.st_mode & 07777);
    // Set after the last write, which would otherwise move the modification time.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::futimens(temp->fd(), times);
    return temp->commit(false);
}

ItemTotals measureItem(const std::string& path)
{
    ItemTotals totals;
    measure(path, totals);
    return totals;
}

Outcome moveItem(const std::string& source, const std::string& destination)
{
    const std::string what = "Could not move " + source + " to " + destination;
    // The flag makes the check and the rename one step, so a destination that appears at the last
    // moment is not overwritten.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    int reason = errno;
    // EINVAL also comes from moving a folder into itself; the plain rename then fails too, and its
    // error is the one reported.
    if (reason == EINVAL || reason == ENOSYS) {
        // A file system without the no-replace rename.
        if (exists(destination))
            return failed(what, destination, EEXIST);
        if (std::rename(source.c_str(), destination.c_str()) == 0)
            return {};
        reason = errno;
    }
    if (reason != EXDEV)
        return failed(what, reason == EEXIST || reason == ENOTEMPTY ? destination : source, reason);
    if (Outcome copied = copyItem(source, destination); !copied)
        return copied;
    // The copy is complete; a source that cannot be removed stays beside it, so nothing is lost.
    return removeItem(source);
}

Outcome removeItem(const std::string& path)
{
    // remove_all takes a missing path for success, so absence has to be found here.
    if (!exists(path))
        return failed("Could not remove " + path, path, ENOENT);
    std::error_code code;
    fs::remove_all(path, code);
    if (code)
        return failed("Could not remove " + path, path, code.value());
    return {};
}

Outcome createDirectory(const std::string& path)
{
    std::error_code code;
    fs::create_directories(path, code);
    // Success is judged by what stands at the path. If that is not a folder and code is clear,
    // EEXIST is the reason given.
    if (fs::is_directory(path))
        return {};
    return failed("Could not create the folder " + path, path, code ? code.value() : EEXIST);
}

std::vector<std::string> contentsOfDirectory(const std::string& path)
{
    Result<std::vector<std::string>> names = readDirectory(path);
    return names ? std::move(*names) : std::vector<std::string>{};
}

Result<std::vector<std::string>> readDirectory(const std::string& path)
{
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
    if (!folder)
        return failed("Could not read the folder " + path, path, errno);
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    // readdir promises no order; sorting makes listings and walks repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace platform::FileManager
