/*
 * Decides which files are editor projects or XMEML exports and gathers the projects of a folder
 * tree. The name is tested first because that needs no file access; Finder info or the XML root
 * element is read only when the extension does not settle it. The tree walk is recursive and
 * shares one set of visited folders.
 */
#include "foundation/ProjectFileSearch.h"

#include "platform/text/AsciiCase.h"
#include "platform/files/FinderInfo.h"
#include "platform/files/PathNames.h"
#include "platform/xml/XmlRootElement.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace reelkeep {

namespace {

constexpr std::uint32_t kProjectFileType = 0x46435046; // 'FCPF'

using FolderIdentity = std::pair<dev_t, ino_t>;

// stat follows symbolic links, so a link and its target give the same device and inode pair, and
// the second visit ends at the failed insert. The device belongs to the key because inode numbers
// repeat between volumes.
void collectProjectFiles(const std::string& folder, std::set<FolderIdentity>& visited, std::vector<std::string>& found)
{
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !visited.insert({info.st_dev, info.st_ino}).second)
        return;
    std::error_code error;
    // An error ends the listing of this folder only; what was found stays.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string path = entry->path().string();
        std::error_code typeError;
        // Folders come first, so a folder named "a.fcp" is walked and not listed as a project.
        if (entry->is_directory(typeError))
            collectProjectFiles(path, visited, found);
        else if (isProjectFile(path))
            found.push_back(path);
    }
}

} // namespace

bool isProjectFile(const std::string& path)
{
    if (platform::asciiLowercased(platform::pathExtension(path)) == "fcp")
        return true;
    const auto finderInfo = platform::FinderInfo::read(path);
    return finderInfo && finderInfo->typeCode() == kProjectFileType;
}

bool isExportFile(const std::string& path)
{
    std::error_code error;
    // A pipe or device would block the look inside.
    if (!std::filesystem::is_regular_file(path, error) || isProjectFile(path))
        return false;
    if (platform::asciiLowercased(platform::pathExtension(path)) == "xml")
        return true;
    return platform::rootElementNameOfFile(path) == "xmeml";
}

std::vector<std::string> projectFilesInDirectory(const std::string& folder)
{
    std::set<FolderIdentity> visited;
    std::vector<std::string> found;
    collectProjectFiles(folder, visited, found);
    return found;
}

} // namespace reelkeep
