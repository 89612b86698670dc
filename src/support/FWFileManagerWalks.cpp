// FWFileManager: operations over many items or with tools: trash walks, touch, compression.
#include "platform/text/AsciiCase.h"
#include "support/FWFileManager.h"

#include "foundation/FWLocalPaths.h"
#include "platform/files/FileManager.h"
#include "platform/files/PathNames.h"
#include "platform/desktop/SystemTools.h"
#include "platform/desktop/Trash.h"
#include "platform/files/ZipArchive.h"
#include "support/FWAuthorization.h"
#include "support/FWLog.h"
#include "support/FWTask.h"

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace reelkeep {
namespace {

// Every non-folder item below the folder, in walk order (an item before what is inside it).
// Links to folders are not entered.
void collectFiles(const std::string& folder, const std::function<bool(const std::string&)>& wanted,
                  std::vector<std::string>& found)
{
    for (const std::string& name : platform::FileManager::contentsOfDirectory(folder)) {
        const std::string item = appendingPathComponent(folder, name);
        // lstat keeps a link to a folder among the files, so the link itself can be collected by
        // its name. An item that vanished since the listing is passed over.
        struct stat info {};
        if (::lstat(item.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            collectFiles(item, wanted, found);
        else if (wanted(name))
            found.push_back(item);
    }
}

// Collects the whole list before moving anything, so the walk never lists a folder that is
// changing under it. The result holds just the files that trashFile accepted; a refusal doesn't
// stop the rest.
std::vector<std::string> trashFiles(const std::string& folder, const std::function<bool(const std::string&)>& wanted)
{
    std::vector<std::string> found;
    collectFiles(folder, wanted, found);
    std::vector<std::string> trashed;
    for (const std::string& path : found)
        if (FWFileManager::trashFile(path))
            trashed.push_back(path);
    return trashed;
}

} // namespace

std::vector<std::string> FWFileManager::trashFilesNamed(const std::string& name, const std::string& folder)
{
    // An exact comparison, case included. A folder of that name is searched but not trashed
    // itself.
    return trashFiles(folder, [&](const std::string& itemName) { return itemName == name; });
}

std::vector<std::string> FWFileManager::trashFilesOfType(const std::string& extension, const std::string& folder)
{
    // The extension is given without its dot, and ASCII case is ignored: "MOV" finds "clip.mov".
    const std::string wanted = platform::asciiLowercased(extension);
    return trashFiles(folder, [&](const std::string& itemName) {
        return platform::asciiLowercased(platform::pathExtension(itemName)) == wanted;
    });
}

bool FWFileManager::touchFile(const Path& path)
{
    if (!path)
        return false;
    const std::string& touch = platform::systemToolPath(platform::SystemTool::Touch);
    // "-c" keeps touch from creating a missing file, and "--" ends the options, so a path that
    // begins with "-" is still taken as a path.
    const std::vector<std::string> arguments{"-c", "--", *path};
    // A writable file needs no special rights. The others, missing files included, go through
    // authorisation, and there the answer depends on its status.
    if (::access(path->c_str(), W_OK) == 0) {
        FWTask::runTask(touch, arguments, 5.0);
        return true;
    }
    return FWAuthorization::sharedController().authExecTask(touch, arguments, false) == FWAuthorization::kStatusSuccess;
}

bool FWFileManager::compressFile(const std::string& source, const std::string& zipPath)
{
    if (fileExistsAtPath(zipPath)) {
        if (const FWLocalPaths::Path trash = FWLocalPaths::trashDirectory())
            // An old archive left in place makes the new one fail, which the answer tells.
            (void)platform::recycleItem(zipPath, *trash);
    }
    if (platform::Outcome zipped = platform::zipItemKeepingParent(source, zipPath); !zipped) {
        FWLog::appendLog("Error compressing file: %@", zipped.failure().text());
        return false;
    }
    return fileExistsAtPath(zipPath);
}

} // namespace reelkeep
