/*
 * Converts between "~" paths and full paths. Both directions strip trailing slashes from the home
 * folder first, so the joins yield no double slash.
 */
#include "foundation/TildePath.h"

#include "foundation/FWLocalPaths.h"
#include "platform/files/SearchPaths.h"

namespace reelkeep {

namespace {

std::string homeWithoutTrailingSlash(std::string home)
{
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

} // namespace

std::string expandTildeInPath(const std::string& path)
{
    if (path.empty() || path.front() != '~')
        return path;
    const size_t slash = path.find('/');
    // For "~name/Films" the slash is at 5, so user is "name" and rest is "/Films".
    const std::string user = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    const std::string home =
        user.empty() ? FWLocalPaths::userDirectory().value_or("") : platform::homeDirectoryForUser(user);
    // An unknown home leaves the path as it came.
    if (home.empty())
        return path;
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash);
    const std::string base = homeWithoutTrailingSlash(home);
    // With "/" as home, "~/Films" becomes "/Films", not "//Films".
    if (base == "/")
        return rest.empty() ? base : rest;
    return base + rest;
}

std::string abbreviateWithTildeInPath(const std::string& path)
{
    const std::string home = homeWithoutTrailingSlash(FWLocalPaths::userDirectory().value_or(""));
    if (home.empty() || home == "/" || path.compare(0, home.size(), home) != 0)
        return path;
    if (path.size() == home.size())
        return "~";
    // With home "/home/ab", the path "/home/abc" shares the prefix but is another folder.
    if (path[home.size()] != '/')
        return path;
    return path.substr(home.size()).insert(0, 1, '~');
}

} // namespace reelkeep
