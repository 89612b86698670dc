/*
 * Offers to copy a program started from a removable volume into the Applications folder, and
 * starts that copy. checkForDiskImage asks the question and hands over to install, which clears
 * the target path, copies the bundle and launches the result. Both the clearing and the copying
 * try a plain file operation first and fall back on FWAuthorization. The true result travels back
 * to the caller only when the launch succeeded.
 */
#include "app/ApplicationInstaller.h"

#include "foundation/FWLocalPaths.h"
#include "platform/desktop/ApplicationBundle.h"
#include "platform/desktop/Bundle.h"
#include "platform/files/FileManager.h"
#include "platform/desktop/Trash.h"
#include "platform/files/VolumeKind.h"
#include "support/FWAuthorization.h"
#include "support/FWException.h"
#include "support/FWFileManager.h"
#include "support/FWLog.h"

#include <thread>

namespace reelkeep {

namespace {
constexpr const char* kInstalledName = "Reelkeep.app";
} // namespace

// privilegedWait is left out, so it keeps its default of 1000 milliseconds.
ApplicationInstaller::Environment ApplicationInstaller::defaultEnvironment()
{
    return {
        .bundlePath = platform::Bundle::mainBundlePath().value_or(""),
        .applicationsFolder = FWLocalPaths::applicationDirectory(false).value_or("/Applications"),
        .isOnRemovableVolume = platform::isOnRemovableOrUnmountableVolume,
        .openApplication = [](const std::string& path) { return platform::ApplicationBundle::launch(path); },
    };
}

bool ApplicationInstaller::checkForDiskImage()
{
    // Declared outside the lambda, which returns nothing, and starts as false, so "Ignore" or an
    // early return leaves this instance running.
    bool relaunched = false;
    FWException::guard("-[AppController checkForDiskImage]", [&] {
        // The empty path is tested first, so the volume test is never asked about a program
        // without a bundle.
        if (m_environment.bundlePath.empty() || !m_environment.isOnRemovableVolume(m_environment.bundlePath))
            return;
        AlertRequest question;
        question.messageText = "Reelkeep works best when installed on your system hard disk. Would you like to "
                               "install it to your Applications folder now?";
        question.defaultButton = "Install";
        question.alternateButton = "Ignore";
        question.informativeText = "In order to function correctly, Reelkeep needs to run on demand and if you "
                                   "unmount or remove the disk image it will be unable to do so.";
        // An answer of 1 stands for the default button, "Install"; any other answer changes
        // nothing on disk.
        if (m_window.showAlert(question) == 1)
            relaunched = install();
    });
    return relaunched;
}

void ApplicationInstaller::removeOldCopy(const std::string& target)
{
    const auto trash = FWLocalPaths::trashDirectory();
    if (trash && platform::recycleItem(target, *trash))
        return;
    // Reached without a trash folder as well as after a failed move to it.
    FWAuthorization::sharedController().authTrashFile(target);
    std::this_thread::sleep_for(m_environment.privilegedWait);
}

bool ApplicationInstaller::install()
{
    const std::string target = appendingPathComponent(m_environment.applicationsFolder, kInstalledName);
    // A symbolic link at the target counts as an old copy too, whatever it points to.
    if (FWFileManager::fileExistsAtPath(target) || FWFileManager::isSymbolicLinkAtPath(target))
        removeOldCopy(target);

    // The old copy has to be out of the way by now, because the new one goes to the same path.
    if (const platform::Outcome copied = platform::FileManager::copyItem(m_environment.bundlePath, target); !copied) {
        FWLog::appendLog("Error copying file: %@. Authorizing...", copied.failure().text());
        FWAuthorization::sharedController().authCopyFile(m_environment.bundlePath, m_environment.applicationsFolder);
        std::this_thread::sleep_for(m_environment.privilegedWait);
        // The privileged copy gives no result here, so after the wait the target path itself is
        // looked at.
        if (!FWFileManager::fileExistsAtPath(target)) {
            AlertRequest failure;
            failure.messageText = "Unable to copy file";
            failure.informativeText = "Please copy the application manually to your Applications folder.";
            m_window.showAlert(failure);
            return false;
        }
    }
    // Quitting without a running copy would leave the user with nothing: this one then runs on.
    if (!m_environment.openApplication(target)) {
        FWLog::appendLog("Error: unable to open %@", target);
        return false;
    }
    return true;
}

} // namespace reelkeep
