#pragma once

#include "platform/xml/XmlNode.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace reelkeep {

// Clips of one sequence that share a name are told apart by their place, in the lines of our own
// wording only: " at 01:00:10;00 on video track 2".
class ClipNames {
public:
    // The clip's name, followed by its place when another clip of its sequence has the same name.
    std::string distinctName(platform::XmlNode clip);
    // Another clip of the clip's sequence has its name.
    bool isShared(platform::XmlNode clip);

private:
    using NameCounts = std::unordered_map<std::string, int>;
    const NameCounts& countsOf(platform::XmlNode sequence);

    // Counted once per sequence, at the first clip asked about; a document holds few sequences.
    std::vector<std::pair<platform::XmlNode, NameCounts>> m_sequences;
};

// The track's number among the tracks of its kind, from 1.
int trackNumber(platform::XmlNode track);
// " at %@ on %@track %i" for a clip item on a track; empty for others.
std::string clipPlacePhrase(platform::XmlNode clip);

} // namespace reelkeep
