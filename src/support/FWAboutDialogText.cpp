/*
 * Gathers the texts of the About window from a bundle's property lists. forBundle finds the
 * application's name first, since the window title is built from it, then adds the version label
 * from aboutVersionLabel and the path of the credits. Missing files or keys shorten the texts
 * instead of causing a failure, so a call without a bundle still gives a name and a title.
 */
#include "support/FWAboutDialogText.h"

#include "platform/desktop/Bundle.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"
#include "platform/plist/PropertyList.h"
#include "support/FWFileManager.h"

namespace reelkeep {
namespace {

// The value as text: strings as they are, numbers written out; empty when missing.
std::string textForKey(const std::optional<platform::PlistDictionary>& dictionary, const std::string& key)
{
    // No dictionary and no such key both give an empty string, so callers need to test only for
    // emptiness.
    if (!dictionary)
        return {};
    const platform::PlistValue* value = platform::valueForKey(*dictionary, key);
    return value ? value->stringValue() : std::string();
}

// "1.2 (120)", leaving out what is missing rather than showing blanks and empty parentheses.
std::string versionWithBuild(const std::string& version, const std::string& build)
{
    if (build.empty())
        return version;
    return version.empty() ? "(" + build + ")" : version + " (" + build + ")";
}

} // namespace

std::string aboutVersionLabel(const std::optional<std::string>& bundlePath)
{
    // Both stay unset without a bundle path; every lookup is then empty, and so is the label.
    std::optional<platform::PlistDictionary> info;
    std::optional<platform::PlistDictionary> updates;
    if (bundlePath) {
        info = platform::Bundle::infoDictionary(*bundlePath);
        updates = platform::PropertyList::readDictionaryFile(*bundlePath + "/Contents/FWUpdates.plist");
    }
    std::string label =
        versionWithBuild(textForKey(info, "CFBundleShortVersionString"), textForKey(info, "CFBundleVersion"));
    const std::string group =
        versionWithBuild(textForKey(updates, "FWGroupVersionString"), textForKey(updates, "FWGroupVersion"));
    // With "3.0" and "45" this adds a blank line and "Reelkeep 3.0 (45)". Without a group the
    // label ends after the first part, with no trailing line breaks.
    if (!group.empty())
        label += "\n\nReelkeep " + group;
    return label;
}

AboutDialogText AboutDialogText::forBundle(const std::optional<std::string>& bundlePath)
{
    AboutDialogText text;
    std::string executable;
    if (bundlePath)
        if (auto info = platform::Bundle::infoDictionary(*bundlePath))
            executable = platform::stringForKey(*info, "CFBundleExecutable", "");
    // Reached without a bundle, without a readable dictionary or without the key: the running
    // program's own file name stands in.
    if (executable.empty())
        executable = platform::lastPathComponent(platform::Bundle::executablePath());
    text.appName = platform::deletingPathExtension(executable);
    text.windowTitle = platform::stringWithFormat("About %@", text.appName);
    text.versionLabel = aboutVersionLabel(bundlePath);
    // The build ships its credits as HTML, which the window's text view reads.
    if (bundlePath) {
        const std::string credits = *bundlePath + "/Contents/Resources/Credits.html";
        // The path is set only for an existing file, because an unset path is what hides the
        // credits area.
        if (FWFileManager::fileExistsAtPath(credits))
            text.creditsPath = credits;
    }
    return text;
}

} // namespace reelkeep
