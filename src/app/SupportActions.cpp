/*
 * Carries out the help and troubleshooting commands that need more than a forwarded call: trashing
 * the caches, opening help pages and the manual, and reporting a failed About window. Questions
 * and messages go through the window bridge, and pages and files open through the workspace. The
 * four page commands share one helper, which builds the address from the settings and the bundle's
 * version. Their bool results tell the caller whether the action went through.
 */
#include "app/SupportActions.h"

#include "history/ChangelistCacheFile.h"
#include "platform/desktop/Bundle.h"
#include "platform/desktop/Workspace.h"
#include "support/FWFileManager.h"
#include "support/FWLog.h"

namespace reelkeep {

SupportActions::SupportActions(WindowBridge& window, Settings& settings, std::optional<std::string> bundlePath,
                               FWSoftwareUpdate updater)
    : m_window(window), m_settings(settings), m_bundlePath(std::move(bundlePath)), m_troubleshooting(window),
      m_updater(std::move(updater))
{
}

bool SupportActions::trashCaches()
{
    AlertRequest question;
    question.messageText = "Are you sure you wish to trash caches?";
    question.defaultButton = "Trash";
    question.alternateButton = "Cancel";
    question.informativeText = "Changelists will need to be regenerated for each project.";
    // Makes Cancel the default, so a stray Return key does not trash the caches.
    question.alternateIsDefault = true;
    // 1 is the answer for the "Trash" button; with another answer nothing is touched.
    if (m_window.showAlert(question) != 1)
        return false;
    // An unknown or absent caches folder gives false, the same result as Cancel, so the caller
    // cannot tell the two apart.
    const auto caches = ChangelistCacheFile::cachesFolder();
    if (!caches || !FWFileManager::fileExistsAtPath(*caches))
        return false;
    return FWFileManager::trashFile(*caches);
}

void SupportActions::aboutDialogCouldNotLoad()
{
    FWLog::appendLog("Error: unable to load About dialog. Please report this error to Fernwick.");
    AlertRequest panel;
    panel.messageText = "Error: unable to load About dialog.";
    panel.informativeText = "Please report this error to Fernwick.";
    // Shown as a panel of its own instead of being attached to a window.
    panel.sheet = false;
    m_window.showAlert(panel);
}

bool SupportActions::openHelpPage(HelpPage page)
{
    // Stays empty when there is no bundle path or its info dictionary cannot be read; the page is
    // still tried.
    std::string shortVersion;
    if (m_bundlePath)
        if (auto info = platform::Bundle::infoDictionary(*m_bundlePath))
            shortVersion = platform::stringForKey(*info, "CFBundleShortVersionString", "");
    const auto address =
        helpPageAddress(page, m_settings.dictionary().value_or(platform::PlistDictionary{}), shortVersion);
    // Without an address the workspace is not asked, and the result is false.
    return address && platform::Workspace::openURL(*address);
}

bool SupportActions::helpFWHome() { return openHelpPage(HelpPage::MakerHome); }

bool SupportActions::helpAppHome() { return openHelpPage(HelpPage::AppHome); }

bool SupportActions::helpSuggestFeature() { return openHelpPage(HelpPage::SuggestFeature); }

bool SupportActions::helpReportBug() { return openHelpPage(HelpPage::ReportBug); }

bool SupportActions::helpUserManual()
{
    if (!m_bundlePath)
        return false;
    // The manual ships as HTML, which the build makes from its source without a typesetter.
    const std::string manual = *m_bundlePath + "/Contents/Resources/Reelkeep User Manual.html";
    // The existence check comes first, so a missing manual gives false without an open request.
    return FWFileManager::fileExistsAtPath(manual) && platform::Workspace::openFile(manual);
}

} // namespace reelkeep
