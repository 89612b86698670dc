/*
 * Carries out one keep, unkeep or note request on a version folder. The version must have a file
 * in the folder before anything is written, and the confirmation is printed only after the write
 * succeeded, so standard output never reports a mark that failed.
 */
#include "MarkCommand.h"

#include "history/VersionFolderListing.h"
#include "history/VersionMarks.h"
#include "platform/files/PathNames.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <ostream>

namespace reelkeep {
namespace {

bool isStored(const std::string& versionFolder, int number)
{
    // The number and the file names are compared as keys, both made by VersionMarks, so that the
    // number's written form in a name need not be known here. The marks file lies in the same
    // folder and is left out, since it is not a version.
    const std::string key = VersionMarks::versionKey(number);
    const std::vector<std::string> names = versionFolderListing(versionFolder, true);
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return name != VersionMarks::kFileName && VersionMarks::versionKeyOfFileName(name) == key;
    });
}

bool write(const std::string& versionFolder, const MarkRequest& request)
{
    switch (request.kind) {
    case MarkRequest::Kind::Keep:
        return VersionMarks::setKept(versionFolder, request.number, true);
    case MarkRequest::Kind::Unkeep:
        return VersionMarks::setKept(versionFolder, request.number, false);
    case MarkRequest::Kind::Note:
        return VersionMarks::setNote(versionFolder, request.number, request.note);
    }
    // Reached only by a kind outside the three enumerators; it then counts as a failed write.
    return false;
}

std::string doneText(const MarkRequest& request, const std::string& name)
{
    switch (request.kind) {
    case MarkRequest::Kind::Keep:
        return platform::stringWithFormat("Version %i of %@ is kept forever: the retention rules never remove it.",
                                          request.number, name);
    case MarkRequest::Kind::Unkeep:
        return platform::stringWithFormat("Version %i of %@ is no longer kept: the retention rules apply to it again.",
                                          request.number, name);
    case MarkRequest::Kind::Note:
        // An empty note means removal, so it gets its own wording instead of a confirmation that
        // ends in nothing.
        return request.note.empty()
                   ? platform::stringWithFormat("Removed the note on version %i of %@.", request.number, name)
                   : platform::stringWithFormat("Noted on version %i of %@: %@", request.number, name, request.note);
    }
    return {};
}

} // namespace

int runMarkCommand(const std::string& versionFolder, const MarkRequest& request, std::ostream& out,
                   std::ostream& errors)
{
    const std::string name = platform::lastPathComponent(versionFolder);
    // Checked first, so that a mistyped number leaves the marks file as it was.
    if (!isStored(versionFolder, request.number)) {
        errors << "reelkeep-history: "
               << platform::stringWithFormat("Version %i of %@ is not stored.", request.number, name) << '\n';
        return 1;
    }
    if (!write(versionFolder, request)) {
        errors << "reelkeep-history: "
               << platform::stringWithFormat("Unable to write the marks of %@ in %@", name,
                                             VersionMarks::marksFilePath(versionFolder))
               << '\n';
        return 1;
    }
    out << doneText(request, name) << '\n';
    return 0;
}

} // namespace reelkeep
