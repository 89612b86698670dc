/*
 * Words a changed leaf from nothing but its element name and new value, and logs it with its XPath
 * so that the place can be found.
 */
#include "changes/FallbackWording.h"

#include "changes/TextCase.h"
#include "platform/Format.h"
#include "support/FWLog.h"

namespace reelkeep {

std::string fallbackChange(const ChangedLeaf& leaf)
{
    const std::string name = capitalizeFirstLetter(leaf.nodeName);
    FWLog::appendLog("Unknown change: %@ changed to %@. XPath: %@", name, leaf.nodeValue, leaf.node.xpath());
    return platform::stringWithFormat("%@ changed to %@", name, leaf.nodeValue);
}

} // namespace reelkeep
