/*
 * Turns the PROJECT argument into a version folder and, where one matches, the watched project it
 * belongs to. An existing folder is taken as a version folder; anything else is looked up in the
 * watch list of the settings, and the storage path then gives the folder. Failures come back as a
 * message in the result, not as output.
 */
#include "ProjectOperand.h"

#include "backup/VersionFolder.h"
#include "foundation/Settings.h"
#include "foundation/TildePath.h"
#include "platform/files/PathNames.h"
#include "platform/text/AsciiCase.h"
#include "watch/WatchListKeys.h"

#include <filesystem>
#include <vector>

namespace reelkeep {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> watchedPaths(const platform::PlistDictionary& settings)
{
    std::vector<std::string> paths;
    const platform::PlistValue* list = platform::valueForKey(settings, WatchListKeys::kFileList);
    // A missing list, or a value that is not an array, counts as an empty list.
    for (const platform::PlistValue& entry : list && list->asArray() ? *list->asArray() : platform::PlistArray{}) {
        // An entry is either a plain path or a dictionary holding one. A dictionary without a path
        // falls back to an empty string, and watchedProject passes over empty paths.
        if (const std::string* path = entry.asString())
            paths.push_back(expandTildeInPath(*path));
        else if (const platform::PlistDictionary* project = entry.asDictionary())
            paths.push_back(expandTildeInPath(platform::stringForKey(*project, WatchListKeys::kPath, "")));
    }
    return paths;
}

// The first watched project given by its full path or, failing that, by its file name.
std::optional<std::string> watchedProject(const std::vector<std::string>& watched, const std::string& given)
{
    // Full paths are tried over the whole list before names, so that an exact path wins over an
    // earlier project of the same name. With /a/Film.fcp and /b/Film.fcp watched, "/b/Film.fcp"
    // finds the second, while a bare "Film.fcp" given from an unrelated folder finds the first.
    for (const std::string& path : watched)
        if (!path.empty() && fullPath(path) == fullPath(given))
            return path;
    for (const std::string& path : watched)
        if (!path.empty() && platform::lastPathComponent(path) == given)
            return path;
    return std::nullopt;
}

// The storage folder itself is the likely mistake: it holds version folders and no versions. Its
// first version folder, to name in the message; none for any other folder.
std::optional<std::string> versionFolderInside(const std::string& folder)
{
    std::optional<std::string> subfolder;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("."))
            continue;
        // A single .fcp or .xml file, in either case of letters, settles that the folder holds
        // versions. Otherwise the subfolder lowest by name is kept, because directory_iterator
        // promises no order.
        if (!entry.is_directory(error)) {
            const std::string extension = platform::asciiLowercased(entry.path().extension().string());
            if (extension == ".fcp" || extension == ".xml")
                return std::nullopt;
        } else if (!subfolder || name < fs::path(*subfolder).filename().string()) {
            subfolder = entry.path().string();
        }
    }
    return subfolder;
}

ProjectOperandResult fromFolder(const std::string& given, const std::vector<std::string>& watched)
{
    const std::string folder = fullPath(given);
    if (const std::optional<std::string> inside = versionFolderInside(folder))
        return {std::nullopt,
                given + ": holds folders, not versions; give one project's version folder, such as " + *inside};
    // The folder's own name is looked up as a project file name; no match still gives a usable
    // operand.
    return {ProjectOperand{folder, watchedProject(watched, platform::lastPathComponent(folder))}, {}};
}

} // namespace

std::string fullPath(const std::string& path)
{
    std::error_code ignored;
    std::string full = fs::absolute(path, ignored).lexically_normal().string();
    // The root "/" keeps its slash; "/a/b/../c/" becomes "/a/c".
    while (full.size() > 1 && full.back() == '/')
        full.pop_back();
    return full;
}

ProjectOperandResult findProjectOperand(const std::string& given, const Settings& settings)
{
    const platform::PlistDictionary values = settings.dictionary().value_or(platform::PlistDictionary{});
    const std::vector<std::string> watched = watchedPaths(values);
    std::error_code error;
    if (fs::is_directory(fullPath(given), error))
        return fromFolder(given, watched);
    // Looked up before the file's existence is tested, so that the versions of a watched project
    // can be found even when its file is gone.
    if (const std::optional<std::string> project = watchedProject(watched, given))
        return {ProjectOperand{fullPath(versionFolderForProject(storagePathFromSettings(values), *project)), project},
                {}};
    if (!fs::exists(fullPath(given), error))
        return {std::nullopt, given + ": No such file or directory"};
    return {std::nullopt, given + ": is not a watched project; give a watched project's file or file name, or a "
                                  "project's version folder"};
}

} // namespace reelkeep
