#include "VersionListText.h"

#include "platform/Format.h"

std::string versionListText(const std::vector<reelkeep::VersionRecord>& versions)
{
    std::string text;
    for (const reelkeep::VersionRecord& record : versions) {
        text += platform::stringWithFormat("Version %@", record.version) + "\n";
        for (const std::string& line : record.changelist)
            text += "  " + line + "\n";
    }
    return text;
}
