// FWFileManager: what the desktop is told about files and applications.
#include "support/FWFileManager.h"

#include "platform/desktop/LaunchServices.h"

namespace reelkeep {

void FWFileManager::notifyFileSystemChanged(const std::string&)
{
    // The desktop's file managers watch the folders they show (inotify); there is nobody to tell.
}

bool FWFileManager::registerApplicationWithLaunchServices(const std::string& applicationPath)
{
    return platform::registerApplication(applicationPath);
}

std::optional<platform::FileReference> FWFileManager::stringToFSRef(const std::string& path)
{
    auto reference = platform::FileReference::fromPath(path);
    if (!reference)
        return std::nullopt;
    return std::move(reference).value();
}

FWFileManager::Path FWFileManager::stringWithFSRef(const platform::FileReference& reference)
{
    return reference.path();
}

} // namespace reelkeep
