/*
 * Reads a bundle's version string from its info dictionary and gives none as soon as a step fails,
 * also when the value is there but is not a string.
 */
#include "history/ProgramVersion.h"

#include "platform/desktop/Bundle.h"

namespace reelkeep {

std::optional<std::string> programVersionOfBundle(const std::optional<std::string>& bundlePath)
{
    if (!bundlePath)
        return std::nullopt;
    const auto info = platform::Bundle::infoDictionary(*bundlePath);
    const platform::PlistValue* version = info ? platform::valueForKey(*info, "CFBundleVersion") : nullptr;
    if (!version || !version->isString())
        return std::nullopt;
    return *version->asString();
}

} // namespace reelkeep
