/*
 * Builds the generic line from the leaf's name and new text, and logs the same change with its
 * XPath.
 */
#include "changes/wording/FallbackWording.h"

#include "changes/nodes/NodePaths.h"
#include "changes/nodes/TextCase.h"
#include "platform/text/Format.h"
#include "support/FWLog.h"

namespace reelkeep {

std::string fallbackChange(const ChangedLeaf& leaf)
{
    const std::string name = capitalizeFirstLetter(leaf.nodeName);
    // The path goes to the log alone; without a NodePaths the node writes its own.
    const std::string xpath = leaf.paths ? leaf.paths->xpath(leaf.node) : leaf.node.xpath();
    FWLog::appendLog("Unknown change: %@ changed to %@. XPath: %@", name, leaf.nodeValue, xpath);
    return platform::stringWithFormat("%@ changed to %@", name, leaf.nodeValue);
}

} // namespace reelkeep
