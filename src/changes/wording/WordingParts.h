#pragma once

#include "platform/xml/XmlNode.h"

#include <string>
#include <string_view>

namespace reelkeep {

// Where the clip kind word looks for subclip and freeze-frame information.
enum class KindSearch { Descendants, DirectChildren };

// "subclip", "freeze frame" or "clip"; a subclip wins when both are present.
std::string clipKindWord(platform::XmlNode clip, KindSearch search);
// "Subclip", "Freeze frame" or "Clip".
std::string capitalisedClipKindWord(platform::XmlNode clip, KindSearch search);
// "video " or "audio " for a node inside a video or audio element (video first), else empty: it
// stands directly before the clip kind word.
std::string trackWord(platform::XmlNode node);
// A "clipitem" or a master "clip".
bool isClipElement(platform::XmlNode node);
// The clip an effect belongs to: a master clip around it before a clip item.
platform::XmlNode clipOfEffect(platform::XmlNode effect);
// The element's name, or empty text when it has none (or there is no element).
std::string nameText(platform::XmlNode element);
// The format (one "%@") filled with the element's name; empty when there is no element.
std::string contextPhrase(std::string_view format, platform::XmlNode element);

} // namespace reelkeep
