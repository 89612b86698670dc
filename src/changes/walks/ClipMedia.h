#pragma once

#include "platform/xml/XmlDocument.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace reelkeep {

// The media file a clip of each document uses, through the file references of its document: a clip
// paired with its counterpart but pointed at another file was relinked.
class ClipMedia {
public:
    ClipMedia(const platform::XmlDocument& newDoc, const platform::XmlDocument& oldDoc)
        : m_newDoc(newDoc), m_oldDoc(oldDoc)
    {
    }

    struct Relink {
        std::string oldMedia;
        std::string newMedia;
    };
    // The names of the older and the newer media of a relinked clip; none when both use one file.
    std::optional<Relink> relink(platform::XmlNode newClip, platform::XmlNode oldClip);

private:
    using Descriptions = std::unordered_map<std::string, platform::XmlNode>;

    // The pathurl of the file the clip uses, itself or the description its reference stands for.
    platform::XmlNode pathOf(platform::XmlNode clip, const platform::XmlDocument& document,
                             std::optional<Descriptions>& descriptions);

    const platform::XmlDocument& m_newDoc;
    const platform::XmlDocument& m_oldDoc;
    // Each document's file descriptions by id, read at the first reference met.
    std::optional<Descriptions> m_newFiles;
    std::optional<Descriptions> m_oldFiles;
};

} // namespace reelkeep
