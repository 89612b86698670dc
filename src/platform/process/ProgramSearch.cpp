/*
 * Resolves a program name to an executable regular file, testing the name itself when it holds a
 * slash and otherwise trying the PATH folders in order.
 */
#include "platform/process/ProgramSearch.h"

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    // Folders usually carry the execute bit too and would pass access alone, hence the
    // regular-file test; stat follows symbolic links, so a link to a program counts.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::optional<std::string> pathOfProgram(const std::string& program)
{
    if (program.empty())
        return std::nullopt;
    if (program.find('/') != std::string::npos)
        return isExecutableFile(program) ? std::optional(program) : std::nullopt;
    const char* path = std::getenv("PATH");
    // A PATH that is set but empty gets the fallback list too.
    std::stringstream folders(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry would mean the working folder, which is no place to find programs in.
        if (folder.empty())
            continue;
        const std::string candidate = folder + "/" + program;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace platform
