/*
 * Tells package folders from ordinary ones, first by the extension and then, only when that does
 * not decide, by the bundle bit in the Finder flags.
 */
#include "platform/desktop/FilePackage.h"

#include "platform/text/AsciiCase.h"
#include "platform/files/FinderInfo.h"
#include "platform/files/PathNames.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <sys/stat.h>

namespace platform {

bool isFilePackageAtPath(const std::string& path)
{
    struct stat info {};
    // stat() follows links, so a link to a package folder counts as well.
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    static constexpr std::array<std::string_view, 11> packageExtensions = {
        "app", "bundle", "component", "framework", "kext", "mpkg", "pkg", "plugin", "rtfd", "wdgt", "xpc"};
    // Lowercasing first makes "Movie.APP" match the table.
    const std::string extension = asciiLowercased(pathExtension(path));
    if (std::find(packageExtensions.begin(), packageExtensions.end(), extension) != packageExtensions.end())
        return true;
    auto finderInfo = FinderInfo::read(path);
    return finderInfo && (finderInfo->flags() & FinderInfo::kHasBundle) != 0;
}

} // namespace platform
