#pragma once

#include "foundation/Settings.h"
#include "foundation/WindowBridge.h"
#include "support/FWAboutDialogText.h"
#include "support/FWHelpPages.h"
#include "support/FWSoftwareUpdate.h"
#include "support/FWTroubleshootingUtils.h"

#include <optional>
#include <string>

namespace reelkeep {

// The controller's Help-menu and troubleshooting actions, as the window's menu commands call them.
class SupportActions {
public:
    // bundlePath: the running bundle, whose version and resources the actions use.
    SupportActions(WindowBridge& window, Settings& settings, std::optional<std::string> bundlePath,
                   FWSoftwareUpdate updater = FWSoftwareUpdate());

    bool gatherLogs() { return m_troubleshooting.gatherLogsForAppWithName(kAppName); }
    bool viewLog() { return m_troubleshooting.viewLogForApp(kAppName); }
    bool viewTaskLog() { return m_troubleshooting.viewTaskLogForApp(kAppName); }
    // Asks first; on "Trash" moves the changelist caches folder to the Trash. True when it went.
    bool trashCaches();

    bool helpFWHome();
    bool helpAppHome();
    bool helpSuggestFeature();
    bool helpReportBug();
    // The user manual among the resources; nothing happens when it is missing.
    bool helpUserManual();

    // The updater: checking quietly at window start, and its window from the menu.
    void startSoftwareUpdate() const { m_updater.startup(); }
    bool manualUpdateCheck() const { return m_updater.launchSoftwareUpdate(); }

    AboutDialogText aboutDialogText() const { return AboutDialogText::forBundle(m_bundlePath); }
    // For the window when it cannot build the About window: logs and tells the user.
    void aboutDialogCouldNotLoad();

private:
    static constexpr const char* kAppName = "Reelkeep";

    bool openHelpPage(HelpPage page);

    WindowBridge& m_window;
    Settings& m_settings;
    std::optional<std::string> m_bundlePath;
    FWTroubleshootingUtils m_troubleshooting;
    FWSoftwareUpdate m_updater;
};

} // namespace reelkeep
