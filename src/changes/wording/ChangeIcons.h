#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace reelkeep {

// The system's icon for files of a type, at a size in points.
struct FileTypeIcon {
    std::string fileType;
    int size = 0;
};
// An image among the application's resources.
struct ResourceIcon {
    std::string fileName;
};
// The window turns either into an image.
using ChangeIcon = std::variant<FileTypeIcon, ResourceIcon>;

// The icon file for a change line, chosen by the first of its key words that the line contains.
std::optional<std::string> iconFilenameForString(std::string_view text);
// The icon for a change line or a version title: the project file icon for anything about a
// project, otherwise the resource that iconFilenameForString names.
std::optional<ChangeIcon> iconForString(std::string_view text);

} // namespace reelkeep
