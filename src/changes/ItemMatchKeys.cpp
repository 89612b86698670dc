#include "changes/ItemMatchKeys.h"

#include "platform/XmlSubtreeDigest.h"

#include <array>
#include <unordered_map>

namespace reelkeep {
namespace {

using platform::XmlNode;

// Separates the parts of a key; it cannot occur in XML text.
constexpr char kSeparator = '\x1f';
constexpr std::array<std::string_view, 4> kTimingElements{"in", "out", "start", "end"};

// The item's own name, or the first name below it: a track or a filter is known by its first item.
std::string label(XmlNode element)
{
    XmlNode name = element.firstChildNamed("name");
    if (!name)
        name = element.firstDescendantNamed("name");
    return name.stringValue();
}

std::string mediaFile(XmlNode element)
{
    return element.firstChildNamed("file").firstChildNamed("pathurl").stringValue();
}

std::string similarity(XmlNode element)
{
    std::string key(element.name());
    key.append(1, kSeparator).append(label(element)).append(1, kSeparator).append(mediaFile(element));
    return key;
}

// Element name, name, media file and the item's own in, out, start and end.
std::string content(XmlNode element)
{
    std::string key = similarity(element);
    for (std::string_view timing : kTimingElements) {
        key += kSeparator;
        if (const XmlNode value = element.firstChildNamed(timing))
            key += value.stringValue();
    }
    return key;
}

// Every element of the document with an id, by its id as stored; the first one for an id repeated by
// a reference to it.
std::unordered_map<std::string, XmlNode> elementsByID(const platform::XmlDocument& document)
{
    std::unordered_map<std::string, XmlNode> elements;
    for (XmlNode node = document.rootElement(); node; node = node.nextNode()) {
        if (const XmlNode id = node.isElement() ? node.attributeNamed("id") : XmlNode())
            elements.try_emplace(id.stringValue(), node);
    }
    return elements;
}

} // namespace

ItemMatchKeys::ItemMatchKeys(const platform::XmlDocument& newer, const platform::XmlDocument& older,
                             const ComparisonLists& lists)
    : m_lists(lists)
{
    // An exporter either keeps its ids or renumbers them all. Where most shared ids still name items
    // with the same content, the ids were kept, and an id whose item merely moved or was trimmed is
    // still its id. Otherwise a shared id is a coincidence, even on a clip of the same media.
    const std::unordered_map<std::string, XmlNode> olderElements = elementsByID(older);
    std::size_t shared = 0;
    std::size_t unchanged = 0;
    for (const auto& [id, element] : elementsByID(newer)) {
        const auto counterpart = olderElements.find(id);
        if (counterpart == olderElements.end())
            continue;
        ++shared;
        if (platform::haveEqualSubtreeDigests(element, counterpart->second)) {
            ++unchanged;
            m_trustedIDs.insert(id);
            continue;
        }
        if (content(element) == content(counterpart->second))
            ++unchanged;
        if (similarity(element) == similarity(counterpart->second))
            m_trustedIDs.insert(id);
    }
    m_idsKept = shared > 0 && unchanged * 2 >= shared;
    if (!m_idsKept)
        m_trustedIDs.clear();
}

ItemMatchKeys::Key ItemMatchKeys::keyFor(XmlNode element) const
{
    std::string key(element.name());
    key += kSeparator;
    if (const XmlNode id = element.attributeNamed("id"); id && m_trustedIDs.contains(id.stringValue()))
        return {key.append("id").append(1, kSeparator).append(id.stringValue()), MatchBasis::Id, true};
    const XmlNode uuid = element.firstChildNamed("uuid");
    if (uuid) {
        const std::string value = uuid.stringValue();
        if (m_lists.oldUUIDs.contains(value) && m_lists.newUUIDs.contains(value))
            return {key.append("uuid").append(1, kSeparator).append(value), MatchBasis::UUID, true};
    }
    return {content(element), MatchBasis::Content, static_cast<bool>(uuid) || hasIDOfOneSide(element)};
}

bool ItemMatchKeys::hasIDOfOneSide(XmlNode element) const
{
    const XmlNode id = element.attributeNamed("id");
    if (!m_idsKept || !id)
        return false;
    const std::string value = id.stringValue();
    return !m_lists.oldIDs.contains(value) || !m_lists.newIDs.contains(value);
}

std::string ItemMatchKeys::similarityKeyFor(XmlNode element) { return similarity(element); }

} // namespace reelkeep
