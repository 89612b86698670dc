#include "MatchExplanation.h"

#include "changes/wording/WordingParts.h"

namespace reelkeep {
namespace {

std::string described(platform::XmlNode item)
{
    std::string text(item.name());
    const std::string name = nameText(item);
    return name.empty() ? text : text + " \"" + name + "\"";
}

} // namespace

std::string matchExplanation(const ItemMatch& match)
{
    if (!match.older)
        return "added " + described(match.newer);
    if (!match.newer)
        return "removed " + described(match.older);
    std::string line = "matched " + described(match.newer);
    if (match.basis)
        line.append(" on ").append(matchBasisName(*match.basis));
    if (match.outOfOrder)
        line.append(", moved");
    return line;
}

} // namespace reelkeep
