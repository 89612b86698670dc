#include "VersionListText.h"

#include "platform/Format.h"

std::string versionListText(const platform::PlistArray& versions)
{
    std::string text;
    for (const platform::PlistValue& record : versions) {
        const platform::PlistValue* version = record.find("version");
        text += platform::stringWithFormat("Version %@", version ? version->stringValue() : std::string()) + "\n";
        const platform::PlistValue* changelist = record.find("changelist");
        if (!changelist || !changelist->isArray())
            continue;
        for (const platform::PlistValue& line : *changelist->asArray())
            text += "  " + line.stringValue() + "\n";
    }
    return text;
}
