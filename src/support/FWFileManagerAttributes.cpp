// FWFileManager: queries, sizes, lock flags and Finder labels.
#include "support/FWFileManager.h"

#include "foundation/FWLocalPaths.h"
#include "platform/files/FileFlags.h"
#include "platform/files/FileManager.h"
#include "platform/desktop/FilePackage.h"
#include "platform/files/FinderInfo.h"
#include "platform/text/Format.h"

#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace reelkeep {
namespace {

// The label is bits 1 to 3 of the flags, so its values are the even numbers 0 to 14: flags 0x040C
// give 12.
constexpr std::uint16_t kLabelMask = 0x0E;

using FolderIdentity = std::pair<dev_t, ino_t>;

// Folders are followed through symbolic links, so a link back up the tree must not loop forever.
bool firstVisit(const std::string& folder, std::set<FolderIdentity>& visited)
{
    // stat follows links, so a folder has the same device and inode by whatever path it is
    // reached; insert reports false for a pair already in the set.
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && visited.insert({info.st_dev, info.st_ino}).second;
}

// Adds up file lengths, not disk blocks. Links to folders are entered, and a folder reached twice
// counts once. A link to a file adds the length of the link itself, since lstat doesn't follow it.
// Unreadable items add 0.
std::uint64_t sizeOf(const std::string& path, std::set<FolderIdentity>& visited)
{
    if (FWFileManager::isDirectoryAtPath(path)) {
        std::uint64_t total = 0;
        if (firstVisit(path, visited))
            for (const std::string& name : platform::FileManager::contentsOfDirectory(path))
                total += sizeOf(appendingPathComponent(path, name), visited);
        return total;
    }
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// For a query an unreadable folder counts as empty; before a removal it must not, since what it
// holds is unknown.
bool isEmpty(const std::string& path, std::set<FolderIdentity>& visited, bool unreadableIsEmpty)
{
    if (!firstVisit(path, visited))
        return true;
    const auto names = platform::FileManager::readDirectory(path);
    if (!names)
        return unreadableIsEmpty;
    for (const std::string& name : *names) {
        if (name == ".DS_Store" || name == "Icon\r")
            continue;
        const std::string item = appendingPathComponent(path, name);
        if (!FWFileManager::isDirectoryAtPath(item) || !isEmpty(item, visited, unreadableIsEmpty))
            return false;
    }
    return true;
}

// lstat looks at the link itself, so a link to a folder is no real folder and the lock walk
// doesn't descend into it.
bool isRealFolder(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The lock walk stays inside the folder: links to folders elsewhere are not entered.
void setLockInFolder(const std::string& folder, bool locked)
{
    for (const std::string& name : platform::FileManager::contentsOfDirectory(folder)) {
        const std::string item = appendingPathComponent(folder, name);
        if (isRealFolder(item))
            setLockInFolder(item, locked);
        else
            // The lock is a safeguard; an item that cannot take it is left as it is.
            (void)platform::setImmutable(item, locked);
    }
}

} // namespace

// stat follows links, so a link whose target is gone doesn't exist here.
bool FWFileManager::fileExistsAtPath(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool FWFileManager::isDirectoryAtPath(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FWFileManager::isPackageAtPath(const std::string& path) { return platform::isFilePackageAtPath(path); }

bool FWFileManager::isSymbolicLinkAtPath(const std::string& path)
{
    // readlink succeeds on symbolic links alone. The target may be cut to one byte, as only
    // success matters and the buffer is never read.
    char target[1];
    return ::readlink(path.c_str(), target, sizeof target) >= 0;
}

bool FWFileManager::isFileLocked(const std::string& path) { return platform::isImmutable(path); }

bool FWFileManager::isFolderEmpty(const std::string& path)
{
    // A new set for each query: with one left from an earlier walk the folder would count as
    // visited, and so as empty.
    std::set<FolderIdentity> visited;
    return isEmpty(path, visited, true);
}

bool FWFileManager::removeFolderIfEmpty(const std::string& path)
{
    std::set<FolderIdentity> visited;
    // The order matters: a missing path fails in firstVisit and would pass as empty, so the folder
    // check has to come first.
    return isDirectoryAtPath(path) && isEmpty(path, visited, false) && removeFile(path);
}

std::uint64_t FWFileManager::fileSize(const std::string& path)
{
    std::set<FolderIdentity> visited;
    return sizeOf(path, visited);
}

// The unit is chosen before rounding: 1536 gives "1.50 KB", while 1048575 is still below the MB
// limit and gives "1024.00 KB".
std::string FWFileManager::formatFileSize(double size)
{
    if (size < 1024)
        return platform::stringWithFormat("%0.0f B", size);
    if (size < 1048576)
        return platform::stringWithFormat("%0.2f KB", size / 1024);
    if (size < 1073741824)
        return platform::stringWithFormat("%0.2f MB", size / 1024 / 1024);
    return platform::stringWithFormat("%0.2f GB", size / 1024 / 1024 / 1024);
}

// The label stays in its flag position, 2 to 14 and even. 0 means either no label or no Finder
// information.
int FWFileManager::finderColorIndexForPath(const std::string& path)
{
    const auto info = platform::FinderInfo::read(path);
    return info ? info->flags() & kLabelMask : 0;
}

std::optional<FinderLabelColor> FWFileManager::finderColorForPath(const std::string& path)
{
    switch (finderColorIndexForPath(path)) {
    case 2:
        return FinderLabelColor{0.0, 0.0, 0.72}; // grey
    case 4:
        return FinderLabelColor{0.2056, 0.5, 0.85}; // green
    case 6:
        return FinderLabelColor{0.7917, 0.26, 0.86}; // purple
    case 8:
        return FinderLabelColor{0.5789, 0.56, 0.98}; // blue
    case 10:
        return FinderLabelColor{0.1388, 0.54, 0.95}; // yellow
    case 12:
        return FinderLabelColor{0.0083, 0.54, 1.0}; // red
    case 14:
        return FinderLabelColor{0.0888, 0.52, 0.98}; // orange
    default:
        return std::nullopt;
    }
}

void FWFileManager::setFinderColorIndex(unsigned index, const std::string& path)
{
    auto info = platform::FinderInfo::read(path);
    if (!info)
        return;
    info->setFlags(static_cast<std::uint16_t>((info->flags() & ~kLabelMask) | (index & kLabelMask)));
    // The colour label is decoration; a file that cannot carry it keeps its old one.
    (void)info->write(path);
}

// Locking and unlocking are asked for without an answer: the operations after them tell their own failures.
void FWFileManager::lockFile(const std::string& path) { (void)platform::setImmutable(path, true); }

void FWFileManager::unlockFile(const std::string& path) { (void)platform::setImmutable(path, false); }

void FWFileManager::lockFolder(const std::string& path) { setLockInFolder(path, true); }

void FWFileManager::unlockFolder(const std::string& path) { setLockInFolder(path, false); }

} // namespace reelkeep
