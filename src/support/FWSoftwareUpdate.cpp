#include "support/FWSoftwareUpdate.h"

#include "foundation/FWLocalPaths.h"
#include "platform/desktop/ApplicationBundle.h"
#include "platform/desktop/Bundle.h"
#include "platform/diagnostics/Console.h"
#include "platform/files/FileManager.h"
#include "platform/text/Format.h"
#include "platform/files/PrivateFolder.h"
#include "platform/plist/PropertyList.h"
#include "support/FWFileManager.h"

#include <thread>

namespace reelkeep {

FWSoftwareUpdate::Locations FWSoftwareUpdate::defaultLocations()
{
    return {
        .applicationsFolder = FWLocalPaths::applicationDirectory(false).value_or("/Applications"),
        .bundlePath = platform::Bundle::mainBundlePath().value_or(""),
        .temporaryFolder = FWLocalPaths::tempDirectory(),
        .preferencesFolder = FWLocalPaths::prefsDirectory(true).value_or(""),
    };
}

bool FWSoftwareUpdate::checksAtStartup() const
{
    const auto preferences = platform::PropertyList::readDictionaryFile(
        appendingPathComponent(m_locations.preferencesFolder, "com.fernwick.global.plist"));
    if (!preferences)
        return true;
    const platform::PlistValue* check = platform::valueForKey(*preferences, "SUCheckAtStartup");
    // Only a number with the integer value 0 turns the check off; a value of another type, such as
    // the text "0", still means check.
    return !check || !check->isNumber() || check->integerValue() != 0;
}

void FWSoftwareUpdate::startup() const
{
    if (!checksAtStartup())
        return;
    // The thread works on its own copy of this object, so it can outlive the one startup was
    // called on.
    std::thread([updater = *this] { updater.automaticallyCheckForUpdates(); }).detach();
}

void FWSoftwareUpdate::automaticallyCheckForUpdates() const
{
    const std::string updater = updaterPath();
    // updaterPath does not test that the installed path it returns holds a bundle, so that is done
    // before the quiet launch.
    if (platform::ApplicationBundle::isApplicationBundle(updater))
        platform::ApplicationBundle::launch(updater, {"-checkpath", m_locations.bundlePath});
}

bool FWSoftwareUpdate::launchSoftwareUpdate() const { return platform::ApplicationBundle::launch(updaterPath()); }

std::string FWSoftwareUpdate::updaterPath() const
{
    const std::string installed =
        appendingPathComponent(m_locations.applicationsFolder, "Fernwick/" + std::string(kUpdaterName));
    const std::string embedded =
        appendingPathComponent(m_locations.bundlePath, "Contents/Resources/" + std::string(kUpdaterName));
    if (platform::ApplicationBundle::bundleVersion(installed) >= platform::ApplicationBundle::bundleVersion(embedded))
        return installed;

    // The shared temporary folder is open to every user: the copy that is run goes into a folder
    // of the user's own, where nobody else can put a program of theirs in its place.
    const auto own = platform::privateFolder(m_locations.temporaryFolder, "Fernwick");
    if (!own) {
        platform::consoleLog(platform::stringWithFormat("Unable to copy file: %@", embedded));
        return installed;
    }
    const std::string copy = appendingPathComponent(*own, kUpdaterName);
    // An old copy that cannot be removed makes the copy below fail, which is told.
    if (FWFileManager::fileExistsAtPath(copy) || FWFileManager::isSymbolicLinkAtPath(copy))
        (void)platform::FileManager::removeItem(copy);
    if (const platform::Outcome copied = platform::FileManager::copyItem(embedded, copy); !copied) {
        platform::consoleLog(platform::stringWithFormat("Unable to copy file: %@", copied.failure().text()));
        return installed;
    }
    return copy;
}

} // namespace reelkeep
