#include "platform/files/AtomicFile.h"

#include "platform/files/TemporaryFile.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace platform {

namespace {

Outcome write(const std::string& path, std::string_view contents, bool replace)
{
    removeStaleTemporaries(path);
    // Keep the permissions of a file that is replaced; new files get the usual 0644. A link that is
    // replaced lends nothing of what it points at.
    struct stat existing {};
    const bool replacesFile = ::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    const mode_t mode = replacesFile ? (existing.st_mode & 07777) : 0644;
    Result<TemporaryFile> temp = TemporaryFile::create(path, mode);
    if (!temp)
        return temp.failure();
    if (Outcome written = temp->write(contents.data(), contents.size()); !written)
        return written;
    return temp->commit(replace);
}

} // namespace

Outcome writeFileAtomically(const std::string& path, std::string_view contents) { return write(path, contents, true); }

Outcome writeNewFileAtomically(const std::string& path, std::string_view contents)
{
    return write(path, contents, false);
}

bool readWholeFile(const std::string& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        return false;
    contents = std::move(buffer).str();
    return true;
}

} // namespace platform
