#include "changes/pairing/ItemMatchKeys.h"

#include "platform/process/SideBySide.h"
#include "platform/xml/XmlSubtreeDigest.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace reelkeep {
namespace {

using platform::XmlNode;

// Separates the parts of a key; it cannot occur in XML text.
constexpr char kSeparator = '\x1f';
constexpr std::array<std::string_view, 4> kTimingElements{"in", "out", "start", "end"};

// The children an item's keys are made of, found in one pass over its children: the first of each
// name.
struct KeyParts {
    XmlNode name;
    XmlNode file;
    XmlNode uuid;
    std::array<XmlNode, kTimingElements.size()> timing;
};

KeyParts keyParts(XmlNode element)
{
    KeyParts parts;
    auto keepFirst = [](XmlNode& slot, XmlNode child) {
        if (!slot)
            slot = child;
    };
    for (XmlNode child = element.firstChild(); child; child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const std::string_view name = child.name();
        if (name == "name") {
            keepFirst(parts.name, child);
        } else if (name == "file") {
            keepFirst(parts.file, child);
        } else if (name == "uuid") {
            keepFirst(parts.uuid, child);
        } else if (const auto timing = std::find(kTimingElements.begin(), kTimingElements.end(), name);
                   timing != kTimingElements.end()) {
            keepFirst(parts.timing[static_cast<std::size_t>(timing - kTimingElements.begin())], child);
        }
    }
    return parts;
}

// The item's own name, or the first name below it: a track or a filter is known by its first item.
std::string label(XmlNode element, const KeyParts& parts)
{
    return (parts.name ? parts.name : element.firstDescendantNamed("name")).stringValue();
}

std::string mediaFile(const KeyParts& parts) { return parts.file.firstChildNamed("pathurl").stringValue(); }

void appendSimilarity(std::string& key, XmlNode element, const KeyParts& parts)
{
    key.append(element.name()).append(1, kSeparator).append(label(element, parts)).append(1, kSeparator);
    key.append(mediaFile(parts));
}

std::string similarity(XmlNode element, const KeyParts& parts)
{
    std::string key;
    appendSimilarity(key, element, parts);
    return key;
}

// Appends the item's own in, out, start and end.
void appendTiming(std::string& key, const KeyParts& parts)
{
    for (const XmlNode value : parts.timing) {
        key += kSeparator;
        if (value)
            key += value.stringValue();
    }
}

// Element name, name, media file and timing. No part holds a separator, so two contents are equal
// exactly when their similarities and their timings are.
void appendContent(std::string& key, XmlNode element, const KeyParts& parts)
{
    appendSimilarity(key, element, parts);
    appendTiming(key, parts);
}

std::string content(XmlNode element, const KeyParts& parts)
{
    std::string key;
    appendContent(key, element, parts);
    return key;
}

struct IdentifiedElement {
    // As the elements by id hold it.
    const std::string* id;
    XmlNode element;
    // Where its content lies in the contents of all.
    std::size_t contentBegin;
    std::size_t contentEnd;
};

// Every element of the document with an id, by its id as stored; the first one for an id repeated by
// a reference to it. The same elements in document order, with their contents, made while the walk
// is on them: a large tree is read once, in the order it lies in memory.
struct ElementsByID {
    std::unordered_map<std::string, XmlNode> byID;
    std::vector<IdentifiedElement> inOrder;
    // The contents one after the other, in one allocation rather than one each.
    std::string contents;

    std::string_view contentOf(const IdentifiedElement& element) const
    {
        return std::string_view(contents).substr(element.contentBegin, element.contentEnd - element.contentBegin);
    }
};

ElementsByID elementsByID(const platform::XmlDocument& document)
{
    ElementsByID elements;
    for (XmlNode node = document.rootElement(); node; node = node.nextNode()) {
        const XmlNode id = node.isElement() ? node.attributeNamed("id") : XmlNode();
        if (!id)
            continue;
        if (const auto [entry, added] = elements.byID.try_emplace(id.stringValue(), node); added) {
            const std::size_t begin = elements.contents.size();
            appendContent(elements.contents, node, keyParts(node));
            elements.inOrder.push_back({&entry->first, node, begin, elements.contents.size()});
        }
    }
    return elements;
}

// The id of each content that one element alone has, as the elements hold it; none for a content
// several share.
std::unordered_map<std::string_view, const std::string*> idsByUniqueContent(const ElementsByID& elements)
{
    std::unordered_map<std::string_view, const std::string*> ids;
    ids.reserve(elements.inOrder.size());
    for (const IdentifiedElement& element : elements.inOrder) {
        const auto [slot, added] = ids.try_emplace(elements.contentOf(element), element.id);
        if (!added)
            slot->second = nullptr;
    }
    return ids;
}

struct IDEvidence {
    std::size_t agreeing = 0;
    std::size_t disagreeing = 0;
};

// Items that kept their content, whatever else was edited, keep their id when the exporter kept its
// ids; a renumbering exporter gives most of them another one.
IDEvidence unchangedItemsEvidence(const ElementsByID& newer, const ElementsByID& older)
{
    std::unordered_map<std::string_view, const std::string*> olderIDs;
    std::unordered_map<std::string_view, const std::string*> newerIDs;
    platform::runSideBySide([&] { olderIDs = idsByUniqueContent(older); },
                            [&] { newerIDs = idsByUniqueContent(newer); });
    IDEvidence evidence;
    for (const auto& [key, id] : newerIDs) {
        const auto counterpart = olderIDs.find(key);
        // An empty id tells nothing, as a shared content does not.
        if (!id || id->empty() || counterpart == olderIDs.end() || !counterpart->second || counterpart->second->empty())
            continue;
        ++(*counterpart->second == *id ? evidence.agreeing : evidence.disagreeing);
    }
    return evidence;
}

// The media an item uses: its file's path, or the id of the file it refers to by id alone.
std::string mediaIdentity(const KeyParts& parts)
{
    std::string path = mediaFile(parts);
    if (path.empty() && parts.file)
        return std::string(1, kSeparator) + parts.file.attributeNamed("id").stringValue();
    return path;
}

// Where no item kept its content: whether the shared ids still name items of the same media.
IDEvidence mediaEvidence(const ElementsByID& newer, const ElementsByID& older)
{
    IDEvidence evidence;
    for (const IdentifiedElement& element : newer.inOrder) {
        const auto counterpart = older.byID.find(*element.id);
        if (counterpart == older.byID.end())
            continue;
        const std::string media = mediaIdentity(keyParts(element.element));
        if (!media.empty())
            ++(media == mediaIdentity(keyParts(counterpart->second)) ? evidence.agreeing : evidence.disagreeing);
    }
    return evidence;
}

bool exporterKeptIDs(const ElementsByID& newer, const ElementsByID& older)
{
    IDEvidence evidence = unchangedItemsEvidence(newer, older);
    if (evidence.agreeing + evidence.disagreeing == 0)
        evidence = mediaEvidence(newer, older);
    return evidence.agreeing > evidence.disagreeing;
}

// An id kept by the exporter still names the same item when the item kept its name or its media: a
// renamed clip and a relinked one are still the clip they were.
bool namesTheSameItem(XmlNode newer, XmlNode older)
{
    if (newer.name() != older.name() || platform::haveEqualSubtreeDigests(newer, older))
        return newer.name() == older.name();
    const KeyParts newParts = keyParts(newer);
    const KeyParts oldParts = keyParts(older);
    // UUIDs are never renumbered: another one is another item.
    if (newParts.uuid && oldParts.uuid && newParts.uuid.stringValue() != oldParts.uuid.stringValue())
        return false;
    const std::string media = mediaIdentity(newParts);
    return label(newer, newParts) == label(older, oldParts) || (!media.empty() && media == mediaIdentity(oldParts));
}

} // namespace

ItemMatchKeys::ItemMatchKeys(const platform::XmlDocument& newer, const platform::XmlDocument& older,
                             const ComparisonLists& lists)
    : m_lists(lists)
{
    // An exporter either keeps its ids or renumbers them all; which one is told by the items whose
    // content is the same in both versions, so that however many others were edited, an id whose item
    // moved, was trimmed, renamed or relinked is still its id. Otherwise a shared id is a
    // coincidence, even on a clip of the same media.
    ElementsByID olderElements;
    ElementsByID newerElements;
    platform::runSideBySide([&] { olderElements = elementsByID(older); }, [&] { newerElements = elementsByID(newer); },
                            worthTwoThreads(lists));
    m_idsKept = exporterKeptIDs(newerElements, olderElements);
    if (!m_idsKept)
        return;
    for (const IdentifiedElement& element : newerElements.inOrder) {
        const auto counterpart = olderElements.byID.find(*element.id);
        if (counterpart != olderElements.byID.end() && namesTheSameItem(element.element, counterpart->second))
            m_trustedIDs.insert(*element.id);
    }
}

ItemMatchKeys::Key ItemMatchKeys::keyFor(XmlNode element) const
{
    // Element name, the kind of identity and its value.
    const auto identityKey = [&](std::string_view kind, std::string_view value) {
        std::string key;
        key.reserve(element.name().size() + kind.size() + value.size() + 2);
        key.append(element.name()).append(1, kSeparator).append(kind).append(1, kSeparator).append(value);
        return key;
    };
    if (const std::string* id = trustedID(element))
        return {identityKey("id", *id), MatchBasis::Id, true};
    const KeyParts parts = keyParts(element);
    if (const std::optional<std::string> uuid = sharedUUID(parts.uuid))
        return {identityKey("uuid", *uuid), MatchBasis::UUID, true};
    return {content(element, parts), MatchBasis::Content, static_cast<bool>(parts.uuid) || hasIDOfOneSide(element)};
}

MatchBasis ItemMatchKeys::basisFor(XmlNode element) const
{
    if (trustedID(element) != nullptr)
        return MatchBasis::Id;
    if (sharedUUID(element.firstChildNamed("uuid")))
        return MatchBasis::UUID;
    return MatchBasis::Content;
}

const std::string* ItemMatchKeys::trustedID(XmlNode element) const
{
    if (m_trustedIDs.empty())
        return nullptr;
    const XmlNode id = element.attributeNamed("id");
    if (!id)
        return nullptr;
    const auto trusted = m_trustedIDs.find(id.stringValue());
    return trusted != m_trustedIDs.end() ? &*trusted : nullptr;
}

std::optional<std::string> ItemMatchKeys::sharedUUID(XmlNode uuid) const
{
    if (!uuid)
        return std::nullopt;
    std::string value = uuid.stringValue();
    if (!m_lists.oldUUIDs.contains(value) || !m_lists.newUUIDs.contains(value))
        return std::nullopt;
    return value;
}

bool ItemMatchKeys::hasIDOfOneSide(XmlNode element) const
{
    const XmlNode id = element.attributeNamed("id");
    if (!m_idsKept || !id)
        return false;
    const std::string value = id.stringValue();
    return !m_lists.oldIDs.contains(value) || !m_lists.newIDs.contains(value);
}

std::string ItemMatchKeys::similarityKeyFor(XmlNode element) { return similarity(element, keyParts(element)); }

} // namespace reelkeep
