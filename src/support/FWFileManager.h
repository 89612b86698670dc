#pragma once

#include "platform/files/FileReference.h"
#include "platform/process/MainThread.h"

#include <any>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class FileOperation;

// What an asynchronous copy reports: its stage, the copy's own details and, while it runs, how far
// it has come.
struct FileOperationStatus {
    enum Stage { Undefined = 0, Preflighting = 1, Running = 2, Complete = 3 };
    int stage = Undefined;
    std::string source;
    std::string destination;
    std::string operationType = "copy";
    std::any object;
    std::any object2;
    std::uint64_t bytesCompleted = 0;
    std::uint64_t totalBytes = 0;
    std::uint64_t itemsCompleted = 0;
    std::uint64_t totalItems = 0;
    // Why a complete copy did not copy everything; none when it did.
    std::optional<std::string> error;
};

// Receives the progress of an asynchronous copy on the main thread. A delegate that overrides
// neither method is not told.
class FileOperationDelegate {
public:
    virtual ~FileOperationDelegate() = default;
    virtual void fileOperationProgress(const FileOperationStatus&, FileOperation&) {}
    virtual void fileOperationFinished(const FileOperationStatus&, FileOperation&) {}
};

// One asynchronous copy; the handle its delegate is given.
class FileOperation {
public:
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

private:
    std::atomic<bool> m_cancelled{false};
};

// The colour of a Finder label, hue / saturation / brightness, alpha 1.0.
struct FinderLabelColor {
    double hue;
    double saturation;
    double brightness;
    double alpha = 1.0;
    bool operator==(const FinderLabelColor&) const = default;
};

// The file operations the program needs, on absolute paths. Copy, move, create, remove and trash
// first try the plain operation and, when that fails and shouldAuth allows, the privileged one
// (FWAuthorization). Stateless: any thread may call.
class FWFileManager {
public:
    using Path = std::optional<std::string>;
    using Seconds = std::chrono::seconds;

    // The destination of a copy must not exist.
    static bool copyFile(const Path& source, const Path& destination, bool shouldAuth = true);
    static bool moveFile(const std::string& source, const std::string& destination, bool shouldAuth = true);
    static bool createDirectory(const std::string& path, bool shouldAuth = true);
    // A missing item counts as removed, and as trashed.
    static bool removeFile(const std::string& path, bool shouldAuth = true);
    static bool trashFile(const std::string& path, bool shouldAuth = true);
    static bool trashDirectoryContents(const std::string& path, bool shouldAuth = true);

    // Run the operation, then wait up to the timeout for its effect (privileged tools are started
    // without waiting for them); the result is whether the effect is there.
    static bool copyFile(const std::string& source, const std::string& destination, Seconds timeout);
    static bool moveFile(const std::string& source, const std::string& destination, Seconds timeout);
    static bool createDirectory(const std::string& path, Seconds timeout);
    static bool removeFile(const std::string& path, Seconds timeout);
    static bool trashFile(const std::string& path, Seconds timeout);
    // Stops at the first item that fails.
    static bool copyContentsOfDirectory(const std::string& source, const std::string& destination, Seconds timeout);

    static bool fileExistsAtPath(const std::string& path);
    static bool isDirectoryAtPath(const std::string& path);
    static bool isPackageAtPath(const std::string& path);
    static bool isSymbolicLinkAtPath(const std::string& path);
    static bool isFileLocked(const std::string& path);
    // Holding nothing but ".DS_Store", "Icon\r" and empty folders counts as empty.
    static bool isFolderEmpty(const std::string& path);
    static std::uint64_t fileSize(const std::string& path);
    static std::string formatFileSize(double size);
    // The label index: the Finder flags masked with 0x0E (0, 2, ... 14).
    static int finderColorIndexForPath(const std::string& path);
    static std::optional<FinderLabelColor> finderColorForPath(const std::string& path);

    // Lock flags; failures are ignored. The folder forms walk the folder, flagging only non-folders.
    static void lockFile(const std::string& path);
    static void unlockFile(const std::string& path);
    static void lockFolder(const std::string& path);
    static void unlockFolder(const std::string& path);
    static void setFinderColorIndex(unsigned index, const std::string& path);
    // Updates the modification date without creating anything.
    static bool touchFile(const Path& path);
    // Only a folder whose every part could be read: a file, or a folder with unreadable parts, stays.
    static bool removeFolderIfEmpty(const std::string& path);
    // The folder for source under destination, with source's whole absolute path (its parent for a
    // file or package) below it; created when missing.
    static std::string createDirectoryStructure(const std::string& source, const std::string& destination);
    // The path, or "name 2.ext", "name 3.ext", ... when it is taken.
    static std::string uniqueFilename(const std::string& path);
    static std::string validateFilename(const std::string& name);
    // Expands "*" and "?" in the components of pattern, below base when given.
    static std::vector<std::string> filesMatchingWildcardPath(const std::string& pattern, const Path& base = {});
    static Path decodeWildcardPath(const std::string& pattern, const Path& base);
    // A zip archive at zipPath whose top entry is source itself; an old archive there goes to the Trash.
    static bool compressFile(const std::string& source, const std::string& zipPath);
    // Trash every non-folder item of that exact name, or of that extension (any case), anywhere
    // below the folder; the paths trashed, in walk order.
    static std::vector<std::string> trashFilesNamed(const std::string& name, const std::string& folder);
    static std::vector<std::string> trashFilesOfType(const std::string& extension, const std::string& folder);

    // Copies source to the destination path on a worker, telling the delegate (on the main
    // thread, without waiting) every second and at the end. The copy's handle; null when it could
    // not begin.
    static std::shared_ptr<FileOperation>
    copyFileWithProgress(const std::string& source, const std::string& destination,
                         std::shared_ptr<FileOperationDelegate> delegate, std::any object = {}, std::any object2 = {},
                         platform::MainThreadDispatcher& mainThread = directDispatcher());
    static void cancelFileOperation(FileOperation& operation) { operation.cancel(); }

    // Tells file managers to show the item afresh.
    static void notifyFileSystemChanged(const std::string& path);
    // Makes the application at the path known to the desktop (its desktop entry).
    static bool registerApplicationWithLaunchServices(const std::string& applicationPath);
    static std::optional<platform::FileReference> stringToFSRef(const std::string& path);
    static Path stringWithFSRef(const platform::FileReference& reference);

private:
    static platform::MainThreadDispatcher& directDispatcher();
    template <class Condition> static bool waitFor(bool started, Seconds timeout, Condition&& condition);
};

} // namespace reelkeep
