#include "backup/Autosave.h"

#include "foundation/Settings.h"
#include "foundation/FinalCutProBridge.h"
#include "support/FWException.h"
#include "support/FWLog.h"
#include "foundation/TildePath.h"
#include "platform/files/ResolvedPath.h"
#include "watch/WatchListKeys.h"

namespace reelkeep {
namespace {

// An entry in the old format is the path itself; anything else has none.
std::string pathOfEntry(const platform::PlistValue& entry)
{
    if (const std::string* path = entry.asString())
        return *path;
    if (const platform::PlistDictionary* project = entry.asDictionary())
        return platform::stringForKey(*project, WatchListKeys::kPath, "");
    return {};
}

} // namespace

void Autosave::autosave()
{
    FWException::guard("-[AppController autosave]", [this] {
        const auto settings = m_settingsFile.dictionary();
        if (!settings)
            return;
        const platform::PlistValue* list = platform::valueForKey(*settings, WatchListKeys::kFileList);
        if (!list || !list->asArray() || list->asArray()->empty())
            return;
        const auto openProjects = m_finalCutPro.listOfOpenFCPProjects();
        if (!openProjects)
            return;
        for (const platform::PlistValue& entry : *list->asArray()) {
            const std::string path = expandTildeInPath(pathOfEntry(entry));
            // The editor names its projects by their resolved paths; a watched path may go through a link.
            if (path.empty() || !platform::containsResolvedPath(*openProjects, path))
                continue;
            FWLog::appendLog("Autosaving %@...", path);
            m_finalCutPro.saveProject(path);
        }
    });
}

} // namespace reelkeep
