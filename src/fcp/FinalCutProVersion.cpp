#include "fcp/FinalCutProVersion.h"

#include "foundation/FWLocalPaths.h"
#include "platform/text/IntegerValue.h"
#include "fcp/FinalCutProCodes.h"

#include "platform/plist/PropertyList.h"
#include "platform/desktop/Workspace.h"

#include <filesystem>
#include <vector>

namespace reelkeep {

std::optional<std::string> FinalCutProVersion::versionString()
{
    const auto applications = FWLocalPaths::applicationDirectory(false);
    auto bundle = platform::Workspace::absolutePathForAppBundleWithIdentifier(fcp::kBundleIdentifier);
    if (!bundle)
        bundle = appendingPathComponent(applications, "Final Cut Studio/Final Cut Pro.app");
    std::error_code error;
    // Tests whichever candidate came before, so a path the workspace reported but that does not
    // exist also falls through to the plain Applications folder. The error_code overload keeps
    // exists() from throwing on a file system error.
    if (!bundle || !std::filesystem::exists(*bundle, error))
        bundle = appendingPathComponent(applications, "Final Cut Pro.app");

    auto info = bundle ? platform::PropertyList::readFile(appendingPathComponent(*bundle, "Contents/Info.plist"))
                       : std::nullopt;
    if (!info)
        return "7.0";
    const platform::PlistValue* version = info->find("CFBundleShortVersionString");
    if (!version || !version->isString())
        return std::nullopt;
    return *version->asString();
}

int FinalCutProVersion::majorVersion(const std::optional<std::string>& version)
{
    if (!version || version->empty())
        return 7;
    return integerValue(std::string_view(*version).substr(0, 1));
}

int FinalCutProVersion::maximumXMEMLVersion(const std::optional<std::string>& version)
{
    std::vector<std::string> parts;
    if (version) {
        std::size_t start = 0;
        // Cuts at each dot; what follows the last one is added after the loop, so "7.0" gives "7"
        // and "0".
        for (std::size_t dot; (dot = version->find('.', start)) != std::string::npos; start = dot + 1)
            parts.push_back(version->substr(start, dot - start));
        parts.push_back(version->substr(start));
    }
    // Padding keeps the three indexes below in range: "6" is read as 6, 0, 0, and no version as 0,
    // 0, 0, which gives 1.
    while (parts.size() < 3)
        parts.push_back("0");
    // The whole first part counts here, unlike in majorVersion(): "10.0" gives 10 and so XMEML
    // version 5.
    const int major = integerValue(parts[0]);
    const int minor = integerValue(parts[1]);
    const int patch = integerValue(parts[2]);
    if (major <= 4)
        return 1;
    if (major == 5)
        return minor == 1 && patch <= 1 ? 2 : 3;
    if (major == 6)
        return 4;
    return 5;
}

} // namespace reelkeep
