/*
 * Answers questions about element names by exact, case-sensitive comparison, keeping no state, so
 * calls can come in any order.
 */
#include "changes/walks/WalkRules.h"

#include <algorithm>
#include <array>

namespace reelkeep {
namespace {

constexpr std::array<std::string_view, 7> kNeverCompared{
    "uuid", "itemhistory", "link", "linkclipref", "trackindex", "file", "mediatype",
};

} // namespace

bool isNeverCompared(std::string_view name)
{
    return std::find(kNeverCompared.begin(), kNeverCompared.end(), name) != kNeverCompared.end();
}

bool isTimecodeOrAngle(std::string_view name, platform::XmlNode parent)
{
    // A timecode shuts out its children under whatever name, whereas an angle counts only directly
    // inside a multiclip.
    return parent.hasName("timecode") || (name == "angle" && parent.hasName("multiclip"));
}

bool isNameOf(std::string_view name, platform::XmlNode parent, std::string_view parentName)
{
    return name == "name" && parent.hasName(parentName);
}

bool retellsMove(std::string_view name, std::string_view lastDescribed)
{
    // With "start" described last, an "in" gives true; in the opposite order supersedesMove gives
    // true instead. An empty lastDescribed matches neither.
    return (name == "in" && lastDescribed == "start") || (name == "out" && lastDescribed == "end");
}

bool supersedesMove(std::string_view name, std::string_view lastDescribed)
{
    return (name == "start" && lastDescribed == "in") || (name == "end" && lastDescribed == "out");
}

std::string_view mirroredValueName(std::string_view name)
{
    if (name == "pproTicksIn")
        return "in";
    if (name == "pproTicksOut")
        return "out";
    return {};
}

} // namespace reelkeep
