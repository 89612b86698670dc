#include "VersionListText.h"

#include "platform/DateDescription.h"
#include "platform/Format.h"
#include "platform/PathNames.h"

namespace {

std::string text(const platform::PlistValue& record, const char* key)
{
    const platform::PlistValue* value = record.find(key);
    return value ? value->stringValue() : std::string();
}

// A file outside the version naming has no number to show.
std::string title(const platform::PlistValue& record)
{
    const std::string version = text(record, "version");
    return version.empty() ? std::string("Not a numbered version") : platform::stringWithFormat("Version %@", version);
}

// The window's subtitle, "%@   %@" of date and size, and the file's name.
std::string heading(const platform::PlistValue& record)
{
    const platform::PlistValue* date = record.find("date");
    const std::string when = date && date->asDate() ? platform::dateDescription(*date->asDate()) : std::string();
    return title(record) + "   " + platform::stringWithFormat("%@   %@", when, text(record, "size")) + "   " +
           platform::lastPathComponent(text(record, "file"));
}

} // namespace

std::string versionListText(const platform::PlistArray& versions)
{
    std::string listing;
    for (const platform::PlistValue& record : versions) {
        listing += heading(record) + "\n";
        const platform::PlistValue* changelist = record.find("changelist");
        if (!changelist || !changelist->isArray())
            continue;
        for (const platform::PlistValue& line : *changelist->asArray())
            listing += "  " + line.stringValue() + "\n";
    }
    return listing;
}
