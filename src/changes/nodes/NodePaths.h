#pragma once

#include "platform/xml/XmlNode.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace reelkeep {

// The XPaths of nodes of the documents of one comparison, as XmlNode::xpath() writes them, with the
// children of each long list of siblings numbered once: the changed clips of a long track then cost
// the track's length once, not once per clip. A node among few siblings is counted where it stands.
class NodePaths {
public:
    std::string xpath(platform::XmlNode node);

private:
    // "/" + name + "[" + position + "]" for every element from the root down to element. The steps
    // shared with the path written before are taken from it: the changed leaves of a long track
    // share every step down to their clip.
    const std::string& elementSteps(platform::XmlNode element);
    // Among the same-named elements of its parent, or among its texts for a text node.
    std::size_t position(platform::XmlNode node);
    // The position counted from the parent's first child; none when the node lies further than a
    // short walk.
    static std::optional<std::size_t> countedPosition(platform::XmlNode node);
    void numberChildren(platform::XmlNode parent);

    std::unordered_map<const void*, std::size_t> m_positions;
    // The element steps of the path written last, and where each one ends in it.
    struct Step {
        platform::XmlNode element;
        std::size_t pathEnd;
    };
    std::vector<Step> m_lastSteps;
    std::string m_lastPath;
    // The elements of the path being written, kept to save an allocation per path.
    std::vector<platform::XmlNode> m_chain;
};

} // namespace reelkeep
