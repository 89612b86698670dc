/*
 * Reads an export file once its writer seems finished. readSettledExport compares stamps from
 * stampOf across a quiet sleep, reads the bytes, stamps again and passes them to xmemlFailure; a
 * changed stamp starts the wait over. When failure is set in the result, data is not a usable
 * export.
 */
#include "backup/SettledExport.h"

#include "platform/files/AtomicFile.h"
#include "platform/xml/XmlDocument.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <sys/stat.h>

namespace reelkeep {

namespace {

// Enough quiet moments for a slow network write; a writer busy for longer is left to the next pass.
constexpr int kMostQuietMoments = 180;

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// A file replaced by rename has a new inode: that is a change too.
std::optional<FileStamp> stampOf(const std::string& path, std::string& error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

SettledExport failed(std::string reason)
{
    SettledExport result;
    result.failure = std::move(reason);
    return result;
}

} // namespace

std::optional<std::string> xmemlFailure(const std::string& data)
{
    const auto document = platform::XmlDocument::parse(data, platform::XmlParseOptions{.readOnly = true});
    if (!document)
        return "not a complete XML document: " + document.failure().text();
    if (!document->rootElement().hasName("xmeml"))
        return std::string("not XMEML: its root element is not xmeml");
    return std::nullopt;
}

SettledExport readSettledExport(const std::string& path, std::chrono::milliseconds quietTime)
{
    std::string error;
    std::optional<FileStamp> before = stampOf(path, error);
    bool lookedOnce = false;
    // A round sleeps once, so a quietTime of one second gives up after about 180 seconds. A failed
    // stamp leaves before empty, which ends the loop with the system's error text.
    for (int moment = 0; before && moment < kMostQuietMoments; ++moment) {
        std::this_thread::sleep_for(quietTime);
        const std::optional<FileStamp> now = stampOf(path, error);
        SettledExport result;
        // The stamp is checked on both sides of the read, so bytes read while the file was
        // changing are thrown away.
        if (!now || !(*now == *before) || !platform::readWholeFile(path, result.data) ||
            !(stampOf(path, error) == now)) {
            before = now;
            lookedOnce = false;
            continue;
        }
        result.savedAt = now->modified;
        result.failure = xmemlFailure(result.data);
        // A broken document is returned with its failure on the second unchanged look in a row;
        // the first one earns another round.
        if (!result.failure || lookedOnce)
            return result;
        lookedOnce = true;
    }
    return failed(before ? "still being written" : error);
}

} // namespace reelkeep
