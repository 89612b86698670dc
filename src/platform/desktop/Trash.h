#pragma once

#include "platform/codes/Failure.h"

#include <functional>
#include <string>

namespace platform {

// The workspace's recycle operation, on the desktop's Trash as the freedesktop.org Trash
// specification defines it: the item goes under files/ of the Trash of its volume (the home Trash
// homeTrash, or the Trash at the top of another volume), and info/ gets a "<name>.trashinfo" with
// its original path and the deletion date, so that a file manager lists it and can put it back.

// One place in a Trash: the path the item takes under files/ and its .trashinfo under info/.
struct TrashEntry {
    std::string file;
    std::string info;
};

// The name tried at each attempt, 1 being the item's own name.
using TrashName = std::function<std::string(const std::string& name, int attempt)>;
// "name.ext", then "name 2.ext", "name 3.ext", ...
std::string numberedTrashName(const std::string& name, int attempt);

// Takes a name free in both files/ and info/ for the item at path: its .trashinfo is created first,
// exclusively, so that no other trasher can take the same name.
Result<TrashEntry> reserveTrashEntry(const std::string& path, const std::string& homeTrash,
                                     const TrashName& naming = numberedTrashName);
// Gives the name back after the item could not be moved there.
void releaseTrashEntry(const TrashEntry& entry);

// Moves the item into the Trash under a free name. Returns the item's path in the Trash; on failure
// nothing is left behind in the Trash.
Result<std::string> recycleItem(const std::string& path, const std::string& homeTrash);

} // namespace platform
