#include "backup/VersionFolder.h"

#include "foundation/FWLocalPaths.h"
#include "foundation/Settings.h"
#include "backup/VersionFileNames.h"
#include "platform/files/FileManager.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"
#include "foundation/TildePath.h"

#include <algorithm>
#include <vector>

namespace reelkeep {

std::string storagePathFromSettings(const platform::PlistDictionary& settings)
{
    const platform::PlistValue* root = platform::valueForKey(settings, "storagePath");
    return root ? root->stringValue() : defaultStoragePath();
}

std::string versionFolderForProject(const std::string& storageRoot, const std::string& projectPath)
{
    return platform::stringWithFormat("%@/%@", storageRoot,
                                      platform::lastPathComponent(expandTildeInPath(projectPath)));
}

std::optional<std::string> newestVersionFileName(const std::string& versionFolder)
{
    const std::vector<std::string> names = platform::FileManager::contentsOfDirectory(versionFolder);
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
