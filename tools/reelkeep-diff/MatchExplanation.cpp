#include "MatchExplanation.h"

#include "changes/wording/WordingParts.h"

namespace reelkeep {
namespace {

// A clip whose name another clip of its sequence shares is told by its place as well.
std::string described(platform::XmlNode item, ClipNames& clipNames)
{
    const std::string text(item.name());
    const std::string name = nameText(item);
    if (name.empty())
        return text;
    const std::string quoted = text + " \"" + name + "\"";
    return clipNames.isShared(item) ? quoted + clipPlacePhrase(item) : quoted;
}

} // namespace

std::string matchExplanation(const ItemMatch& match, ClipNames& clipNames)
{
    if (!match.older)
        return "added " + described(match.newer, clipNames);
    if (!match.newer)
        return "removed " + described(match.older, clipNames);
    std::string line = "matched " + described(match.newer, clipNames);
    if (match.basis)
        line.append(" on ").append(matchBasisName(*match.basis));
    if (match.outOfOrder)
        line.append(", moved");
    if (match.relinked)
        line.append(", relinked");
    return line;
}

} // namespace reelkeep
