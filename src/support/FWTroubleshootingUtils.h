#pragma once

#include "foundation/Clock.h"
#include "foundation/WindowBridge.h"

#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

// What the user reaches from the Help menu to help the maker help them: the program's logs, crash
// reports and settings gathered into a zip archive on the desktop, and the log or task log opened
// in the default viewer. Messages are alert panels through the window bridge.
class FWTroubleshootingUtils {
public:
    explicit FWTroubleshootingUtils(WindowBridge& window, const Clock& clock = systemClock())
        : m_window(window), m_clock(clock)
    {
    }

    // Copies every log, crash report and settings file of the named applications, and the extra
    // files, under their full folder paths into a staging folder and zips it as
    // "<first name> Logs.zip" on the desktop ("<first name> Logs_<14-digit local time>.zip" when
    // that is taken). silent: no panels. True when the archive was written.
    bool gatherLogsForAppsWithNames(const std::vector<std::string>& names, bool silent,
                                    const std::optional<std::vector<std::string>>& additionalFiles);
    bool gatherLogsForAppsWithNames(const std::vector<std::string>& names, bool silent)
    {
        return gatherLogsForAppsWithNames(names, silent, std::nullopt);
    }
    bool gatherLogsForAppsWithNames(const std::vector<std::string>& names)
    {
        return gatherLogsForAppsWithNames(names, false);
    }
    bool gatherLogsForAppWithName(const std::optional<std::string>& name)
    {
        return name && gatherLogsForAppsWithNames({*name});
    }

    // Opens "<name>.1.log" (the task log: "<name>.task.1.log") with its default application, or
    // tells the user that there is none yet.
    bool viewLogForApp(const std::string& name);
    bool viewTaskLogForApp(const std::string& name);

    // The staging folder, inside a temporary folder of the user's own; none when that cannot be
    // made safely.
    static std::optional<std::string> stagingFolder();

private:
    bool openLog(const std::string& logName, const char* missingText);
    void showPanel(const std::string& message, const std::string& informativeText, bool informational = false);

    WindowBridge& m_window;
    const Clock& m_clock;
};

} // namespace reelkeep
