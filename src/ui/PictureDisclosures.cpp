/*
 * Reads and edits a nested settings value: a dictionary from project folder to an array of version
 * strings. A version listed there is open, and one that is missing is closed. isOpen() looks
 * through a copy of the settings, while setOpen() changes the arrays inside one updateValues()
 * call.
 */
#include "ui/PictureDisclosures.h"

#include "foundation/Settings.h"
#include "support/FWLog.h"

#include <algorithm>

namespace reelkeep::ui {

namespace {
constexpr const char* kOpenPictures = "openPictures";

// Gives null when a level is missing or has another type. The result points into the given
// dictionary, which must outlive it.
const platform::PlistArray* openVersions(const platform::PlistDictionary& settings, const std::string& folder)
{
    const auto pictures = settings.find(kOpenPictures);
    const platform::PlistDictionary* projects = pictures == settings.end() ? nullptr : pictures->second.asDictionary();
    // The empty iterator only gives both branches one type; the next line tests projects before
    // comparing it.
    const auto project = projects ? projects->find(folder) : platform::PlistDictionary::const_iterator{};
    return projects && project != projects->end() ? project->second.asArray() : nullptr;
}
} // namespace

bool PictureDisclosures::isOpen(const Settings& settings, const std::string& projectFolder, const std::string& version)
{
    const std::optional<platform::PlistDictionary> values = settings.dictionary();
    const platform::PlistArray* open = values ? openVersions(*values, projectFolder) : nullptr;
    return open && std::any_of(open->begin(), open->end(),
                               [&](const platform::PlistValue& value) { return value.stringValue() == version; });
}

void PictureDisclosures::setOpen(Settings& settings, const std::string& projectFolder, const std::string& version,
                                 bool open)
{
    const platform::Outcome written = settings.updateValues([&](platform::PlistDictionary& values) {
        platform::PlistValue& pictures = values[kOpenPictures];
        // A missing or wrongly typed entry is replaced by an empty one, here and for the project
        // below.
        if (!pictures.isDictionary())
            pictures = platform::PlistDictionary{};
        platform::PlistValue& project = (*pictures.asDictionary())[projectFolder];
        if (!project.isArray())
            project = platform::PlistArray{};
        platform::PlistArray& versions = *project.asArray();
        // Removing first keeps a version from being listed twice when it is opened again, and is
        // all that closing needs.
        std::erase_if(versions, [&](const platform::PlistValue& value) { return value.stringValue() == version; });
        if (open)
            versions.emplace_back(version);
        return true;
    });
    if (!written)
        FWLog::appendLog("Unable to remember the picture: %@", written.failure().text());
}

} // namespace reelkeep::ui
