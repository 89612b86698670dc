/*
 * Decides whether two sequences are versions of one by collecting each one's distinct media paths
 * and counting how many of the newer's the older also used.
 */
#include "changes/pairing/SequenceMedia.h"

#include "changes/nodes/NodeQueries.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace reelkeep {
namespace {

std::unordered_set<std::string> mediaPaths(platform::XmlNode sequence)
{
    std::unordered_set<std::string> paths;
    for (const std::string& path : stringValueArrayForXPath(".//file/pathurl", sequence))
        paths.insert(path);
    return paths;
}

} // namespace

bool sharesMostMedia(platform::XmlNode newSequence, platform::XmlNode oldSequence)
{
    const std::unordered_set<std::string> newPaths = mediaPaths(newSequence);
    const std::unordered_set<std::string> oldPaths = mediaPaths(oldSequence);
    const auto shared = std::count_if(newPaths.begin(), newPaths.end(),
                                      [&](const std::string& path) { return oldPaths.contains(path); });
    // Measured against the newer side alone: three shared of six pass, two of five don't, and a
    // newer sequence without media paths fails.
    return shared > 0 && static_cast<std::size_t>(shared) * 2 >= newPaths.size();
}

} // namespace reelkeep
