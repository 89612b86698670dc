/*
 * Maps a folder kind and a domain to a path, and answers who the process runs as and where homes
 * are. searchPathForDirectories() picks one of three tables by domain; the user table is relative
 * and joined to processHomeDirectory(), the others are absolute. An empty string from a table
 * means the domain has no such folder. The user id override is the one piece of shared state, and
 * only effectiveUserId() reads it.
 */
#include "platform/files/SearchPaths.h"

#include <atomic>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

// Negative means no override; the type is wider than uid_t, so -1 cannot clash with a real id.
std::atomic<long long> g_uidOverride{-1};

// Relative to the home folder, so no leading slash: the caller adds the separator.
std::string userFolder(SearchPathDirectory kind)
{
    switch (kind) {
    case SearchPathDirectory::Applications:
        return "Applications";
    case SearchPathDirectory::AdminApplications:
        return "Applications/Utilities";
    case SearchPathDirectory::Library:
        return "Library";
    case SearchPathDirectory::Documentation:
        return "Library/Documentation";
    case SearchPathDirectory::Documents:
        return "Documents";
    case SearchPathDirectory::Desktop:
        return "Desktop";
    case SearchPathDirectory::Caches:
        return "Library/Caches";
    case SearchPathDirectory::ApplicationSupport:
        return "Library/Application Support";
    case SearchPathDirectory::Movies:
        return "Movies";
    }
    return {};
}

// Folders that exist in the machine-wide domains; Documents, Desktop and Movies are the user's only.
std::string localFolder(SearchPathDirectory kind)
{
    switch (kind) {
    case SearchPathDirectory::Applications:
        return "/Applications";
    case SearchPathDirectory::AdminApplications:
        return "/Applications/Utilities";
    case SearchPathDirectory::Library:
        return "/Library";
    case SearchPathDirectory::Documentation:
        return "/Library/Documentation";
    case SearchPathDirectory::Caches:
        return "/Library/Caches";
    case SearchPathDirectory::ApplicationSupport:
        return "/Library/Application Support";
    default:
        return {};
    }
}

std::string systemFolder(SearchPathDirectory kind)
{
    switch (kind) {
    case SearchPathDirectory::Library:
        return "/System/Library";
    case SearchPathDirectory::Applications:
        return "/System/Applications";
    default:
        return {};
    }
}

} // namespace

std::vector<std::string> searchPathForDirectories(SearchPathDirectory kind, SearchPathDomain domain)
{
    std::string path;
    switch (domain) {
    case SearchPathDomain::User: {
        std::string home = processHomeDirectory();
        // Without a home folder the path stays empty, and so does the result, rather than pointing
        // at the root.
        if (!home.empty())
            path = (home.back() == '/' ? home : home + "/") + userFolder(kind);
        break;
    }
    case SearchPathDomain::Local:
        path = localFolder(kind);
        break;
    case SearchPathDomain::System:
        path = systemFolder(kind);
        break;
    }
    if (path.empty())
        return {};
    return {path};
}

std::string processHomeDirectory()
{
    // An empty HOME counts as unset. The fallback looks up the real user id, whereas
    // processUserName() uses the effective one.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()))
        return entry->pw_dir;
    return {};
}

std::string homeDirectoryForUser(const std::string& name)
{
    // The entry lives in storage that later lookups may overwrite; returning a std::string copies
    // the text out at once.
    if (const passwd* entry = getpwnam(name.c_str()))
        return entry->pw_dir;
    return {};
}

std::string processUserName()
{
    if (const passwd* entry = getpwuid(geteuid()))
        return entry->pw_name;
    return {};
}

uid_t effectiveUserId()
{
    // Loaded once, so that the test and the result use the same value even if another thread
    // changes the override.
    long long override = g_uidOverride.load();
    return override >= 0 ? static_cast<uid_t>(override) : geteuid();
}

// Holds for the whole process until cleared, so a test must clear it before others run.
void setEffectiveUserIdForTesting(uid_t uid) { g_uidOverride = uid; }
void clearEffectiveUserIdForTesting() { g_uidOverride = -1; }

} // namespace platform
