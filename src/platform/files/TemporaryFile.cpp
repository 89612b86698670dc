/*
 * Writes a file under a hidden temporary name and gives it its real name only when complete.
 * create() makes and locks the file, write() fills it, and commit() flushes and renames it; a
 * valid descriptor in the object means the temporary name is still its to remove. The lock lasts
 * as long as the descriptor, and the cleanup functions rely on it: they delete a matching file
 * only if they can lock it and the name still leads to it.
 */
#include "platform/files/TemporaryFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

constexpr const char* kPrefix = ".tmp.";
constexpr size_t kRandomPart = 7; // "." and the six characters mkstemp fills in
constexpr int kCreateAttempts = 5;

// The default number is errno as it stands at the call, so call this right after the failing
// system call.
Failure failed(const std::string& what, const std::string& path, int number = errno)
{
    return Failure{what + " " + path, path, number};
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The target's name, cut (never inside a character) so that the temporary name fits NAME_MAX.
std::string temporaryStem(const std::string& target)
{
    std::string name = nameOf(target);
    // With NAME_MAX at 255 this leaves 255 - 5 - 7 = 243 bytes for the target's name.
    const size_t room = NAME_MAX - std::strlen(kPrefix) - kRandomPart;
    if (name.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return kPrefix + name + ".";
}

// Device and inode together identify a file. lstat() keeps a link at the path from passing for the
// file it points to.
bool sameFile(int fd, const std::string& path)
{
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

Result<TemporaryFile> TemporaryFile::create(const std::string& target, mode_t mode)
{
    const std::string pattern = folderOf(target) + "/" + temporaryStem(target) + "XXXXXX";
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        // A fresh copy each time, because mkostemp() overwrites the six X characters in place.
        std::string path = pattern;
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0)
            return failed("cannot create a temporary file beside", target);
        // A cleaner may have taken the file between its creation and the lock: then make another.
        if (::flock(fd, LOCK_EX) == 0 && sameFile(fd, path)) {
            ::fchmod(fd, mode);
            return TemporaryFile(target, std::move(path), fd);
        }
        ::close(fd);
    }
    // The number is given explicitly, as the last attempt may have failed on a name mismatch that
    // sets no errno.
    return failed("cannot lock a temporary file beside", target, EAGAIN);
}

TemporaryFile::TemporaryFile(std::string target, std::string path, int fd)
    : m_target(std::move(target)), m_path(std::move(path)), m_fd(fd)
{
}

// The source's descriptor becomes -1, so its destructor neither removes nor closes the file now
// held here.
TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1))
{
}

TemporaryFile::~TemporaryFile()
{
    // Negative after a move or a commit, when there is nothing left to remove. Otherwise the name
    // goes before close() drops the lock.
    if (m_fd < 0)
        return;
    ::unlink(m_path.c_str());
    ::close(m_fd);
}

Outcome TemporaryFile::write(const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return failed("cannot write", m_path);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return {};
}

Outcome TemporaryFile::commit(bool replace)
{
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents. A failure up to the rename keeps m_fd, so the destructor still cleans
    // up.
    if (::fsync(m_fd) != 0)
        return failed("cannot flush", m_path);
    if (replace) {
        if (std::rename(m_path.c_str(), m_target.c_str()) != 0)
            return failed("cannot replace", m_target);
    } else if (::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return failed("cannot create", m_target);
        // A file system without the no-replace rename: a hard link fails on an existing target too.
        if (::link(m_path.c_str(), m_target.c_str()) != 0)
            return failed("cannot create", m_target);
        ::unlink(m_path.c_str());
    }
    // The temporary name is gone by now; clearing m_fd stops the destructor from unlinking
    // whatever may bear it later.
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return failed("cannot write", m_target);
    return {};
}

namespace {

void removeUnlocked(const std::string& folder, const std::function<bool(const std::string&)>& isTemporary)
{
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (!isTemporary(name))
            continue;
        const std::string path = folder + "/" + name;
        // O_NONBLOCK keeps a pipe with a matching name from stalling the open.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        // Still locked: its writer is at work. Renamed meanwhile: it is somebody's file now.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path))
            ::unlink(path.c_str());
        ::close(fd);
    }
}

} // namespace

void removeStaleTemporaries(const std::string& target)
{
    const std::string stem = temporaryStem(target);
    removeUnlocked(folderOf(target), [&](const std::string& name) {
        // The stem already ends in ".", so six characters remain: for "notes.txt" the stem has 15
        // and the whole name 21.
        return name.size() == stem.size() + kRandomPart - 1 && name.compare(0, stem.size(), stem) == 0;
    });
}

void removeStaleTemporariesInFolder(const std::string& folder)
{
    const size_t prefix = std::strlen(kPrefix);
    removeUnlocked(folder, [&](const std::string& name) {
        // Needs at least one character of the target's name between the prefix and the last dot:
        // ".tmp.a." plus six makes 13, above 5 + 7.
        return name.size() > prefix + kRandomPart && name.compare(0, prefix, kPrefix) == 0 &&
               name[name.size() - kRandomPart] == '.';
    });
}

} // namespace platform
