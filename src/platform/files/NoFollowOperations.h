#pragma once

#include "platform/files/AnchoredPath.h"

#include <string>
#include <sys/types.h>

namespace platform {

// The file tools' operations carried out relative to anchored paths, never through a link: a link
// met anywhere is removed, copied or moved as the link itself, and a mode or owner is never changed
// through one. Each answers 0 or the system error number of what stopped it.
namespace NoFollow {

// Like rm -Rdf: a folder with everything in it; nothing there is no failure.
int removeItem(const AnchoredPath& item);
// Like cp -f -p -R: mode, owner and times kept; what is in the way is replaced, never written
// through. Only files, folders and links are copied.
int copyItem(const AnchoredPath& source, const AnchoredPath& destination);
// Like mv -f: a rename, or across volumes a copy and then the removal of the source.
int moveItem(const AnchoredPath& source, const AnchoredPath& destination);
// Like mkdir -p: every missing folder of the plain absolute path is made.
int makeFolders(const std::string& path);
// Like touch -c: the times set to now; nothing there is left so.
int touchItem(const AnchoredPath& item);
int setMode(const AnchoredPath& item, mode_t mode);
int setOwner(const AnchoredPath& item, uid_t owner, gid_t group);
// The mode of the item the path names, where a link as its last step is refused, not followed.
int setModeOfPath(const std::string& path, mode_t mode);

} // namespace NoFollow
} // namespace platform
