#include "foundation/FWLocalPaths.h"

#include "platform/privileges/ConsoleUser.h"
#include "platform/text/Uuid.h"

#include <array>
#include <cstdlib>

namespace reelkeep {

using platform::SearchPathDirectory;
using platform::SearchPathDomain;

namespace {

platform::SearchPathDomain domainFor(bool user) { return user ? SearchPathDomain::User : SearchPathDomain::Local; }

} // namespace

std::string appendingPathComponent(const std::string& path, const std::string& component)
{
    // Returning early for an empty side adds no stray slash and lets back() and front() below rely
    // on a character being there.
    if (path.empty())
        return component;
    if (component.empty())
        return path;
    // The join itself gets one slash: "a/" and "/b" lose one, "a/" and "b" keep the one they have,
    // and "a" and "b" gain one, giving "a/b" each time.
    const bool pathSlash = path.back() == '/';
    const bool componentSlash = component.front() == '/';
    if (pathSlash && componentSlash)
        return path + component.substr(1);
    if (pathSlash || componentSlash)
        return path + component;
    return path + "/" + component;
}

FWLocalPaths::Path appendingPathComponent(const FWLocalPaths::Path& path, const std::string& component)
{
    if (!path)
        return std::nullopt;
    return appendingPathComponent(*path, component);
}

bool FWLocalPaths::isSuperUser()
{
    if (platform::effectiveUserId() != 0)
        return false;
    // A super-user process with nobody (or the super-user) at the console is the super-user's own
    // session, not a privileged helper acting for someone: its folders are its own.
    auto console = platform::consoleUserName();
    return console && *console != "root";
}

FWLocalPaths::Path FWLocalPaths::pathForDirectory(SearchPathDirectory kind, SearchPathDomain domain)
{
    std::vector<std::string> paths = platform::searchPathForDirectories(kind, domain);
    // Only the user's folders depend on who is at the console; for other domains the first path
    // found is used as it is.
    if (!isSuperUser() || domain != SearchPathDomain::User)
        return paths.empty() ? Path() : Path(paths.front());

    if (paths.empty())
        return std::nullopt;
    // The search ran as the super-user, so that home is cut off and the rest is put under the
    // console user's: "/var/root/Library/Caches" leaves "/Library/Caches", which becomes
    // "/Users/editor/Library/Caches" when the home is "/Users/editor".
    std::string remainder = paths.front();
    // The 9 here and the 17 below are the lengths of the prefixes tested and must change with
    // them.
    if (remainder.starts_with("/var/root"))
        remainder.erase(0, 9);
    if (remainder.starts_with("/private/var/root"))
        remainder.erase(0, 17);
    // The Linux super-user's home stands where the Mac's /var/root does.
    const std::string superUserHome = platform::homeDirectoryForUser("root");
    // A home of "/" is left out because every absolute path starts with it, so a match would prove
    // nothing.
    if (!superUserHome.empty() && superUserHome != "/" && remainder.starts_with(superUserHome))
        remainder.erase(0, superUserHome.size());
    return appendingPathComponent(userDirectory(), remainder);
}

FWLocalPaths::Path FWLocalPaths::applicationDirectory(bool user)
{
    return pathForDirectory(SearchPathDirectory::Applications, domainFor(user));
}

FWLocalPaths::Path FWLocalPaths::adminApplicationDirectory(bool user)
{
    return pathForDirectory(SearchPathDirectory::AdminApplications, domainFor(user));
}

FWLocalPaths::Path FWLocalPaths::libraryDirectory(bool user)
{
    return pathForDirectory(SearchPathDirectory::Library, domainFor(user));
}

FWLocalPaths::Path FWLocalPaths::prefsDirectory(bool user)
{
    // Starting from the Library folder brings the super-user rule along, and no Library folder
    // means no result.
    return appendingPathComponent(libraryDirectory(user), "Preferences");
}

FWLocalPaths::Path FWLocalPaths::logDirectory(bool user)
{
    return appendingPathComponent(libraryDirectory(user), "Logs");
}

FWLocalPaths::Path FWLocalPaths::documentDirectory(bool user)
{
    return pathForDirectory(SearchPathDirectory::Documents, domainFor(user));
}

FWLocalPaths::Path FWLocalPaths::cacheDirectory(bool user)
{
    return pathForDirectory(SearchPathDirectory::Caches, domainFor(user));
}

FWLocalPaths::Path FWLocalPaths::appSupportDirectory(bool user)
{
    return pathForDirectory(SearchPathDirectory::ApplicationSupport, domainFor(user));
}

FWLocalPaths::Path FWLocalPaths::desktopDirectory()
{
    return pathForDirectory(SearchPathDirectory::Desktop, SearchPathDomain::User);
}

FWLocalPaths::Path FWLocalPaths::systemLibraryDirectory()
{
    return pathForDirectory(SearchPathDirectory::Library, SearchPathDomain::System);
}

FWLocalPaths::Path FWLocalPaths::localDocumentationDirectory()
{
    return pathForDirectory(SearchPathDirectory::Documentation, SearchPathDomain::Local);
}

FWLocalPaths::Path FWLocalPaths::userDirectory()
{
    // Asks the platform for the home directly, because pathForDirectory() calls this method under
    // the super-user rule and going back through it would never end.
    if (!isSuperUser()) {
        std::string home = platform::processHomeDirectory();
        return home.empty() ? Path() : Path(home);
    }
    Path console = currentConsoleUser();
    if (!console)
        return std::nullopt;
    std::string home = platform::homeDirectoryForUser(*console);
    return home.empty() ? Path() : Path(home);
}

FWLocalPaths::Path FWLocalPaths::username()
{
    if (isSuperUser())
        return currentConsoleUser();
    std::string name = platform::processUserName();
    return name.empty() ? Path() : Path(name);
}

FWLocalPaths::Path FWLocalPaths::currentConsoleUser()
{
    auto name = platform::consoleUserName();
    // With nobody logged in, macOS can report "loginwindow" as the console user; that is no person
    // with folders, so it counts as none.
    if (!name || name->empty() || *name == "loginwindow")
        return std::nullopt;
    return name;
}

FWLocalPaths::Path FWLocalPaths::trashDirectory()
{
    // The desktop's home Trash; the super-user acting for the console user uses that user's.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (!isSuperUser() && dataHome && dataHome[0] == '/')
        return appendingPathComponent(std::string(dataHome), "Trash");
    return appendingPathComponent(userDirectory(), ".local/share/Trash");
}

FWLocalPaths::Path FWLocalPaths::movieDirectory() { return appendingPathComponent(userDirectory(), "Movies"); }

std::string FWLocalPaths::tempDirectory()
{
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR becomes "/tmp", so back() below has a character to read. The slash
    // at the end of the result matters to tempFile(), which puts the UUID straight behind it.
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    return folder.back() == '/' ? folder : folder + "/";
}

std::string FWLocalPaths::uuid() { return platform::newUuidString(); }

// Only makes up a name; no file is created.
std::string FWLocalPaths::tempFile() { return tempDirectory() + uuid(); }

bool FWLocalPaths::isPathOnTimeMachineVolume(const std::string& path)
{
    if (!path.starts_with("/Volumes/"))
        return false;
    size_t start = 0;
    // Compares whole components, so "/Volumes/Disk/Backups.backupdb/x" matches while a folder
    // called "Backups.backupdb-old" does not. After the last component start becomes size + 1,
    // which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "Backups.backupdb") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool FWLocalPaths::isPathSystemDirectory(const std::string& original, bool exactMatch)
{
    if (original == "/")
        return true;
    // Also turns away the empty string, for which back() below would be undefined.
    if (original.size() < 3)
        return false;
    std::string path = original;
    // Drops one trailing slash so that "/Volumes/" equals the listed "/Volumes".
    if (path.back() == '/')
        path.pop_back();

    // Built anew on each call, because the user's entries depend on who is at the console at that
    // moment.
    const std::array<Path, 20> protectedFolders = {
        applicationDirectory(true),
        applicationDirectory(false),
        adminApplicationDirectory(true),
        adminApplicationDirectory(false),
        documentDirectory(true),
        documentDirectory(false),
        libraryDirectory(true),
        libraryDirectory(false),
        prefsDirectory(true),
        prefsDirectory(false),
        cacheDirectory(true),
        cacheDirectory(false),
        appSupportDirectory(true),
        appSupportDirectory(false),
        desktopDirectory(),
        userDirectory(),
        systemLibraryDirectory(),
        localDocumentationDirectory(),
        Path("/Users/Shared"),
        Path("/Volumes"),
    };
    // Equality protects the folder itself, not what lies in it: the Documents folder matches, a
    // file inside it does not. Folders that could not be found are skipped.
    for (const Path& folder : protectedFolders)
        if (folder && *folder == path)
            return true;
    if (exactMatch)
        return false;
    // Here everything beneath counts too, so "/usr/local/bin" gives true, but with exactMatch this
    // step is not reached.
    for (std::string_view prefix : {"/usr", "/var", "/private/var", "/System"})
        if (path.starts_with(prefix))
            return true;
    return false;
}

} // namespace reelkeep
