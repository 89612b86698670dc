#include "VersionListText.h"

#include "platform/text/DateDescription.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"
#include "platform/text/LineEscaping.h"

namespace {

// A file outside the version naming has no number to show.
std::string title(const reelkeep::VersionRecord& record)
{
    return record.version.empty() ? std::string("Not a numbered version")
                                  : platform::stringWithFormat("Version %@", record.version);
}

// The window's subtitle, "%@   %@" of date and size, and the file's name, kept to its one line.
std::string heading(const reelkeep::VersionRecord& record)
{
    return title(record) + "   " +
           platform::stringWithFormat("%@   %@", platform::dateDescription(record.date), record.size) + "   " +
           platform::escapedForOneLine(platform::lastPathComponent(record.file));
}

} // namespace

std::string versionListText(const std::vector<reelkeep::VersionRecord>& versions)
{
    std::string listing;
    for (const reelkeep::VersionRecord& record : versions) {
        listing += heading(record) + "\n";
        for (const std::string& line : record.changelist)
            listing += "  " + line + "\n";
    }
    return listing;
}
