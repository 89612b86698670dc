/*
 * Turns a file's identity (device, inode and birth time) into a fixed byte form and back into a
 * path. Making a reference resolves the path, reads the identity and records a symbolic link,
 * named by device and inode, in the user's catalogue; the bytes themselves hold no path. Resolving
 * rebuilds the link's name from the bytes, reads its target and accepts it only if the identity
 * found there now equals the stored one. An entry whose file is gone or replaced is dropped on
 * that occasion.
 */
#include "platform/files/FileReference.h"

#include "platform/files/SearchPaths.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'f', 'r', 'e', 'f'};
// fromBytes refuses any other number, so a changed layout needs a new one.
constexpr std::uint32_t kLayoutVersion = 1;

// Layout: magic, layout version, device, inode, birth seconds, birth nanoseconds, zeros up to 80
// bytes; numbers little-endian.
constexpr std::size_t kVersionAt = 4;
// Device, inode and birth seconds take eight bytes each and the nanoseconds four, so the data ends
// at byte 36.
constexpr std::size_t kDeviceAt = 8;
constexpr std::size_t kInodeAt = 16;
constexpr std::size_t kBornSecondsAt = 24;
constexpr std::size_t kBornNanosecondsAt = 32;

// Shifts the bytes out lowest first, whatever the machine's own order: the 32-bit version 1
// becomes 01 00 00 00. The unsigned copy keeps the bit pattern of a negative birth time.
template <class T> void store(FileReference::Bytes& bytes, std::size_t at, T value)
{
    const auto raw = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[at + i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

template <class T> T load(const FileReference::Bytes& bytes, std::size_t at)
{
    std::make_unsigned_t<T> raw = 0;
    // Each byte is widened before the shift, as the upper bytes would not fit in an int.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        raw |= static_cast<std::make_unsigned_t<T>>(bytes[at + i]) << (8 * i);
    return static_cast<T>(raw);
}

OSStatus statusForErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    // A circle of links names no file, so it counts as not found.
    case ELOOP:
        return status::fnfErr;
    case EACCES:
    case EPERM:
        return status::afpAccessDenied;
    default:
        return status::ioErr;
    }
}

std::optional<std::string> readLink(const std::string& link)
{
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(link, error);
    if (error)
        return std::nullopt;
    return target.string();
}

// Replaces the link in one step, so that a reader never sees it missing or half-written.
bool writeLink(const std::string& link, const std::string& target)
{
    // The process id keeps the temporary names of different processes apart, the counter those of
    // threads and repeated calls.
    static std::atomic<unsigned> counter{0};
    const std::string temporary =
        link + ".tmp." + std::to_string(getpid()) + "." + std::to_string(counter.fetch_add(1));
    if (::symlink(target.c_str(), temporary.c_str()) != 0)
        return false;
    if (::rename(temporary.c_str(), link.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool makeFolders(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return false;
    // The catalogue tells which files the user works with: the user's alone.
    return ::chmod(folder.c_str(), 0700) == 0;
}

} // namespace

std::optional<FileReference::Identity> FileReference::identityOf(const std::string& path, int& error)
{
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_BTIME, &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    Identity identity;
    identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    identity.inode = info.stx_ino;
    // The kernel sets this bit only when it supplies a birth time. Otherwise both fields stay 0
    // and the identity rests on device and inode alone.
    if (info.stx_mask & STATX_BTIME) {
        identity.bornSeconds = info.stx_btime.tv_sec;
        identity.bornNanoseconds = info.stx_btime.tv_nsec;
    }
    return identity;
}

FileReference::Bytes FileReference::encode(const Identity& identity)
{
    // Zeroed first, so that the unused tail is the same in each reference and operator== can
    // compare whole arrays.
    Bytes bytes{};
    std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
    store(bytes, kVersionAt, kLayoutVersion);
    store(bytes, kDeviceAt, identity.device);
    store(bytes, kInodeAt, identity.inode);
    store(bytes, kBornSecondsAt, identity.bornSeconds);
    store(bytes, kBornNanosecondsAt, identity.bornNanoseconds);
    return bytes;
}

FileReference::Identity FileReference::decode() const
{
    Identity identity;
    identity.device = load<std::uint64_t>(m_bytes, kDeviceAt);
    identity.inode = load<std::uint64_t>(m_bytes, kInodeAt);
    identity.bornSeconds = load<std::int64_t>(m_bytes, kBornSecondsAt);
    identity.bornNanoseconds = load<std::uint32_t>(m_bytes, kBornNanosecondsAt);
    return identity;
}

std::string FileReference::catalogueFolder()
{
    const auto caches = searchPathForDirectories(SearchPathDirectory::Caches, SearchPathDomain::User);
    // Callers must test for the empty result, since a name appended to it would give a path at the
    // root.
    return caches.empty() ? std::string() : caches.front() + "/FileReferences";
}

// The birth time is left out, so a new file on a reused inode takes over the old entry. Device
// 0x801 and inode 0x2a give 0000000000000801-000000000000002a: 33 characters and the closing zero,
// within the 40.
std::string FileReference::catalogueEntryName(const Identity& identity)
{
    char name[40];
    std::snprintf(name, sizeof name, "%016llx-%016llx", static_cast<unsigned long long>(identity.device),
                  static_cast<unsigned long long>(identity.inode));
    return name;
}

OSResult<FileReference> FileReference::fromPath(const std::string& path)
{
    if (path.empty())
        return OSFailure{status::fnfErr};
    // realpath allocates the result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return OSFailure{statusForErrno(errno)};
    const std::string target = resolved.get();

    int error = 0;
    auto identity = identityOf(target, error);
    if (!identity)
        return OSFailure{statusForErrno(error)};

    const std::string folder = catalogueFolder();
    if (folder.empty())
        return OSFailure{status::ioErr};
    const std::string link = folder + "/" + catalogueEntryName(*identity);
    // An entry that already names this path is left alone; after a rename the recorded target
    // differs and the link is rewritten.
    if (readLink(link) != target && !(makeFolders(folder) && writeLink(link, target)))
        return OSFailure{status::ioErr};
    return FileReference(encode(*identity));
}

std::optional<FileReference> FileReference::fromBytes(std::span<const std::uint8_t> bytes)
{
    // The size is tested first, because the comparison reads four bytes and the copy below fills
    // exactly kSize.
    if (bytes.size() != kSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return std::nullopt;
    Bytes copy{};
    std::copy(bytes.begin(), bytes.end(), copy.begin());
    if (load<std::uint32_t>(copy, kVersionAt) != kLayoutVersion)
        return std::nullopt;
    return FileReference(copy);
}

std::optional<std::string> FileReference::path() const
{
    const std::string folder = catalogueFolder();
    if (folder.empty())
        return std::nullopt;
    const Identity identity = decode();
    const std::string link = folder + "/" + catalogueEntryName(identity);
    auto target = readLink(link);
    if (!target)
        return std::nullopt;
    int error = 0;
    // error stays 0 when the path could be examined but holds another file. The removal below
    // relies on this to tell a replaced file from one that merely could not be examined.
    if (auto current = identityOf(*target, error); current && *current == identity)
        return target;
    // The file is gone or replaced: the entry can only mislead from now on. A newer reference to
    // a file with the same numbers may have rewritten it meanwhile; that one stays.
    if (readLink(link) == target && (error == ENOENT || error == 0))
        ::unlink(link.c_str());
    return std::nullopt;
}

} // namespace platform
