/*
 * Builds the text of a desktop entry from a bundle's info dictionary and writes it to the user's
 * applications folder. The file is named after the bundle identifier because Workspace later looks
 * entries up by that name.
 */
#include "platform/desktop/LaunchServices.h"

#include "platform/files/AtomicFile.h"
#include "platform/desktop/Bundle.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/files/FileManager.h"
#include "platform/files/PathNames.h"

namespace platform {

bool registerApplication(const std::string& bundlePath, const std::string& iconName, const std::string& categories)
{
    const auto info = Bundle::infoDictionary(bundlePath);
    if (!info)
        return false;
    const std::string identifier = stringForKey(*info, "CFBundleIdentifier", "");
    if (identifier.empty())
        return false;
    // Stands in for a missing executable or display name: "/Apps/Player.app" gives "Player".
    const std::string bundleName = deletingPathExtension(lastPathComponent(bundlePath));
    const std::string executable = stringForKey(*info, "CFBundleExecutable", bundleName);
    const std::string name = stringForKey(*info, "CFBundleName", bundleName);

    // %F stays outside the quoted program path, since field codes count only in unquoted words.
    // X-Bundle-Path is the key from which Workspace gets the bundle's folder back.
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=" +
                        DesktopEntry::escapedValue(name) + "\n" +
                        "Exec=" + DesktopEntry::quotedExecArgument(bundlePath + "/Contents/MacOS/" + executable) +
                        " %F\n" + "X-Bundle-Path=" + DesktopEntry::escapedValue(bundlePath) + "\n";
    if (!iconName.empty())
        entry += "Icon=" + DesktopEntry::escapedValue(iconName) + "\n";
    if (!categories.empty())
        entry += "Categories=" + DesktopEntry::escapedValue(categories) + "\n";
    const std::string folder = DesktopEntry::userApplicationsFolder();
    return FileManager::createDirectory(folder) && writeFileAtomically(folder + "/" + identifier + ".desktop", entry);
}

} // namespace platform
