#include "backup/VersionFolder.h"

#include "foundation/FWLocalPaths.h"
#include "foundation/Settings.h"
#include "backup/VersionFileNames.h"
#include "backup/VersionFolderRecord.h"
#include "platform/files/FileManager.h"
#include "platform/files/FittedName.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"
#include "foundation/TildePath.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace reelkeep {
namespace {

// Index 0: the project's file name. A second project of that name gets its folder's name beside
// it: "Interview.fcp (Desktop)", then "Interview.fcp (Desktop 2)" and on.
std::string versionFolderName(const std::string& project, int index)
{
    const std::string name = platform::lastPathComponent(project);
    if (index == 0)
        return name;
    std::string label = platform::lastPathComponent(platform::deletingLastPathComponent(project));
    if (label == "/") // a project at the top of the disk: numbers alone
        label = std::to_string(index + 1);
    else if (index > 1)
        label += " " + std::to_string(index);
    return platform::fittedName(name + " (" + label + ")", platform::kMaxNameBytes);
}

} // namespace

std::string storagePathFromSettings(const platform::PlistDictionary& settings)
{
    const platform::PlistValue* root = platform::valueForKey(settings, "storagePath");
    return root ? root->stringValue() : defaultStoragePath();
}

std::string versionFolderForProject(const std::string& storageRoot, const std::string& projectPath)
{
    const std::string project = expandTildeInPath(projectPath);
    std::optional<std::string> free;
    // The plain name first, then the names with the project's folder; a gap ends the search, since
    // the names are taken in this order.
    for (int index = 0;; ++index) {
        const std::string folder = storageRoot + "/" + versionFolderName(project, index);
        std::error_code ignored;
        const bool exists = std::filesystem::exists(folder, ignored);
        const std::optional<std::string> owner = exists ? VersionFolderRecord::projectPathOf(folder) : std::nullopt;
        if (owner == project)
            return folder;
        if (!owner && !free)
            free = folder; // a folder stored before the records is taken by the first project of its name
        if (!exists && index > 0)
            return *free;
    }
}

std::optional<std::string> newestVersionFileName(const std::string& versionFolder)
{
    const std::vector<std::string> names = platform::FileManager::contentsOfDirectory(versionFolder);
    // Searches backwards, so the listing must be in name order. With Interview.00012.fcp and
    // Interview.00012.xml last, the .xml is met first; either one gives 12, and the next version
    // is 13.
    const auto newest = std::find_if(names.rbegin(), names.rend(), isVersionFileName);
    if (newest == names.rend())
        return std::nullopt;
    return *newest;
}

int nextVersionNumber(const std::string& versionFolder)
{
    const auto newest = newestVersionFileName(versionFolder);
    return newest ? versionNumberOfFile(*newest) + 1 : 1;
}

} // namespace reelkeep
