#pragma once

#include <string>

namespace reelkeep {
class Settings;
}

namespace reelkeep::ui {

// Which versions' pictures are open, remembered per project folder in the settings ("openPictures":
// each folder's open version numbers). Closed unless opened.
namespace PictureDisclosures {
bool isOpen(const Settings& settings, const std::string& projectFolder, const std::string& version);
void setOpen(Settings& settings, const std::string& projectFolder, const std::string& version, bool open);
} // namespace PictureDisclosures

} // namespace reelkeep::ui
