#pragma once

#include "platform/xml/XmlDocument.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace reelkeep {

// The media files that removed clips leave behind: a file the newer document no longer describes is
// told once, after the first removed clip that used it.
class RemovedMedia {
public:
    // readApart: whether the documents are large enough to be read on two threads.
    RemovedMedia(const platform::XmlDocument& newDoc, const platform::XmlDocument& oldDoc, bool readApart)
        : m_newDoc(newDoc), m_oldDoc(oldDoc), m_readApart(readApart)
    {
    }

    // The description of the clip's media file in the older document, when no clip of the newer
    // document uses that file and no earlier call gave it.
    std::optional<platform::XmlNode> fileLeftBy(platform::XmlNode removedClip);

private:
    // The file element that names the media: the clip's own, or the one its reference stands for.
    platform::XmlNode describedFile(platform::XmlNode file);
    bool newerUses(platform::XmlNode described) const;
    void readDocuments();

    const platform::XmlDocument& m_newDoc;
    const platform::XmlDocument& m_oldDoc;
    const bool m_readApart;
    bool m_read = false;
    // Media locations the newer document describes.
    std::unordered_set<std::string> m_newPaths;
    // Ids the newer document's file references give that none of its descriptions has: references
    // to the older description, which a save that removed the clip holding it left in place.
    std::unordered_set<std::string> m_newDanglingIDs;
    // The older document's file descriptions by their id.
    std::unordered_map<std::string, platform::XmlNode> m_oldFiles;
    std::unordered_set<std::string> m_told;
};

} // namespace reelkeep
