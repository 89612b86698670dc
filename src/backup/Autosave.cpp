#include "backup/Autosave.h"

#include "foundation/Settings.h"
#include "foundation/FinalCutProBridge.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "foundation/TildePath.h"
#include "platform/files/ResolvedPath.h"
#include "watch/WatchListKeys.h"

#include <vector>

namespace reelkeep {
namespace {

// An entry in the old format is the path itself; anything else has none. An export file has no
// editor to save it: none either.
std::string pathOfEntry(const platform::PlistValue& entry)
{
    if (const std::string* path = entry.asString())
        return *path;
    const platform::PlistDictionary* project = entry.asDictionary();
    if (!project || platform::integerForKey(*project, WatchListKeys::kExportFile, 0) != 0)
        return {};
    return platform::stringForKey(*project, WatchListKeys::kPath, "");
}

std::vector<std::string> editorProjects(const platform::PlistArray& list)
{
    std::vector<std::string> paths;
    for (const platform::PlistValue& entry : list)
        if (std::string path = pathOfEntry(entry); !path.empty())
            paths.push_back(expandTildeInPath(path));
    return paths;
}

} // namespace

void Autosave::autosave()
{
    FWException::guard("-[AppController autosave]", [this] {
        const auto settings = m_settingsFile.dictionary();
        if (!settings)
            return;
        const platform::PlistValue* list = platform::valueForKey(*settings, WatchListKeys::kFileList);
        const std::vector<std::string> projects =
            list && list->asArray() ? editorProjects(*list->asArray()) : std::vector<std::string>{};
        if (projects.empty())
            return;
        const auto openProjects = m_finalCutPro.listOfOpenFCPProjects();
        if (!openProjects)
            return;
        for (const std::string& path : projects) {
            // The editor names its projects by their resolved paths; a watched path may go through a link.
            if (!platform::containsResolvedPath(*openProjects, path))
                continue;
            FWLog::appendLog("Autosaving %@...", path);
            m_finalCutPro.saveProject(path);
        }
    });
}

} // namespace reelkeep
