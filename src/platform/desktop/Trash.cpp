#include "platform/desktop/Trash.h"

#include "platform/files/FileManager.h"
#include "platform/files/PathNames.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace platform {
namespace {

bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string candidate(const std::string& folder, const std::string& name, int number)
{
    if (number < 2)
        return folder + "/" + name;
    const std::string extension = pathExtension(name);
    const std::string base = deletingPathExtension(name) + " " + std::to_string(number);
    return folder + "/" + (extension.empty() ? base : base + "." + extension);
}

} // namespace

std::optional<std::string> recycleItem(const std::string& path, const std::string& trashFolder, std::string* error)
{
    if (!exists(path)) {
        if (error)
            *error = "Could not move " + path + " to the Trash: " + std::strerror(ENOENT);
        return std::nullopt;
    }
    if (!exists(trashFolder)) {
        if (!FileManager::createDirectory(trashFolder, error))
            return std::nullopt;
        ::chmod(trashFolder.c_str(), 0700);
    }
    const std::string name = lastPathComponent(path);
    for (int number = 1;; ++number) {
        const std::string target = candidate(trashFolder, name, number);
        if (exists(target))
            continue;
        std::string moveError;
        if (FileManager::moveItem(path, target, &moveError))
            return target;
        // Someone took the name between the test and the move: try the next one.
        if (!exists(target) || !exists(path)) {
            if (error)
                *error = moveError;
            return std::nullopt;
        }
    }
}

} // namespace platform
