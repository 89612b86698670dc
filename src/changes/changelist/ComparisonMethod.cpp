/*
 * Translates the choice of comparison between its enum, its names and the settings, falling back
 * to the aligned comparison where the settings give no usable value.
 */
#include "changes/changelist/ComparisonMethod.h"

namespace reelkeep {

std::string_view comparisonMethodName(ComparisonMethod method)
{
    return method == ComparisonMethod::Designed ? "designed" : "aligned";
}

std::optional<ComparisonMethod> comparisonMethodNamed(std::string_view name)
{
    if (name == "aligned")
        return ComparisonMethod::Aligned;
    if (name == "designed")
        return ComparisonMethod::Designed;
    return std::nullopt;
}

ComparisonMethod comparisonMethodFromSettings(const std::optional<platform::PlistDictionary>& settings)
{
    if (!settings)
        return ComparisonMethod::Aligned;
    const platform::PlistValue* value = platform::valueForKey(*settings, kComparisonWalkKey);
    // Names match in exact case, so "Designed" is unknown and gives the aligned comparison.
    return value ? comparisonMethodNamed(value->stringValue()).value_or(ComparisonMethod::Aligned)
                 : ComparisonMethod::Aligned;
}

} // namespace reelkeep
