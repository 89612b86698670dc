#pragma once

#include "platform/codes/Failure.h"

#include <string>

namespace platform {

// Which Trash an item goes to, as the freedesktop.org Trash specification lays them out: the home
// Trash when the item is on the home Trash's volume; otherwise the Trash at the top of the item's
// own volume, "$topdir/.Trash/$uid" under a shared sticky ".Trash", or "$topdir/.Trash-$uid".
struct TrashFolder {
    std::string path;   // holds files/ and info/
    std::string topdir; // empty for the home Trash, whose entries name absolute paths
};

// The Trash for the item at path (created, with files/ and info/, when missing); a failure when none
// can be made.
Result<TrashFolder> trashFolderForItem(const std::string& path, const std::string& homeTrash);

} // namespace platform
