/*
 * Holds a typed value, either plain bytes or a list or record of further descriptors, and converts
 * it to and from a flat byte form. Reading is a recursion between two methods: read takes a header
 * and cuts out its payload, and withContents checks that payload and calls read for each item
 * inside. flattenInto walks the same tree the other way. Types, lengths, counts and keywords are
 * big-endian in the flat form, while the data of numbers and codes is copied in the host's byte
 * order.
 */
#include "platform/events/AppleEventDescriptor.h"

#include "platform/events/AppleEventCodes.h"
#include "platform/files/FileReference.h"

#include <cstring>

namespace platform {
namespace {

using namespace ae;

// Deeper nesting than any real exchange needs; it keeps hostile bytes from exhausting the stack.
constexpr int kMaxDepth = 32;

// Flattened layout: type and length (big-endian), then the data; a list or record's data is its
// item count followed by its items, each record item preceded by its keyword.

std::optional<std::size_t> fixedSizeOf(FourCharCode type)
{
    // No value means that data of any length is accepted, as for text; lists and records are
    // checked by parsing them instead.
    switch (type) {
    case typeNull:
        return 0;
    case typeBoolean:
        return 1;
    case typeSInt32:
    case typeType:
    case typeApplicationSignature:
        return 4;
    case typeFileReference:
        return FileReference::kSize;
    default:
        return std::nullopt;
    }
}

void putBigEndian(AppleEventDescriptor::Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

bool getBigEndian(std::span<const std::uint8_t> bytes, std::size_t& offset, std::uint32_t& value)
{
    // The first test keeps the subtraction from wrapping below zero. On failure neither offset nor
    // value is changed.
    if (bytes.size() < offset || bytes.size() - offset < 4)
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    offset += 4;
    return true;
}

// int32Value and fourCharCodeValue read these bytes back with the same plain copy, so the order
// has to stay the host's on both sides.
template <class T> AppleEventDescriptor::Bytes hostBytes(T value)
{
    AppleEventDescriptor::Bytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

const OSFailure kCorrupt{status::errAECorruptData};

} // namespace

OSResult<AppleEventDescriptor> AppleEventDescriptor::create(FourCharCode type, std::span<const std::uint8_t> data)
{
    return withContents(type, data, 0);
}

// Plain types need only the right size. For a list or record the payload must hold a count and
// exactly that many items: an empty list is four zero bytes, and a payload of no bytes at all is
// corrupt.
OSResult<AppleEventDescriptor> AppleEventDescriptor::withContents(FourCharCode type,
                                                                  std::span<const std::uint8_t> payload, int depth)
{
    if (type != typeList && type != typeRecord) {
        if (auto size = fixedSizeOf(type); size && *size != payload.size())
            return kCorrupt;
        return AppleEventDescriptor(type, Bytes(payload.begin(), payload.end()));
    }
    // The outermost descriptor has depth 0, so 32 containers may be nested, at depths 0 to 31.
    // Plain items never reach this test and may sit one level deeper.
    if (depth >= kMaxDepth)
        return kCorrupt;
    AppleEventDescriptor result(type, {});
    std::size_t offset = 0;
    std::uint32_t count = 0;
    if (!getBigEndian(payload, offset, count))
        return kCorrupt;
    // Nothing is reserved from the count, which is only a claim: too large a number ends at the
    // first item whose header is not there.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t keyword = 0;
        if (type == typeRecord && !getBigEndian(payload, offset, keyword))
            return kCorrupt;
        auto item = read(payload, offset, depth + 1);
        if (!item)
            return item;
        // Repeated keywords in a record are all kept, though field finds only the first. List
        // items get keyword 0.
        result.m_items.emplace_back(keyword, std::move(item).value());
    }
    // Bytes left over after the last item mean that the count and the length disagree.
    if (offset != payload.size())
        return kCorrupt;
    return result;
}

OSResult<AppleEventDescriptor> AppleEventDescriptor::read(std::span<const std::uint8_t> bytes, std::size_t& offset,
                                                          int depth)
{
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    if (!getBigEndian(bytes, offset, type) || !getBigEndian(bytes, offset, length))
        return kCorrupt;
    // After two successful reads offset is at most the size, so this cannot wrap. The subspan
    // below then confines nested items to their parent's payload.
    if (bytes.size() - offset < length)
        return kCorrupt;
    auto result = withContents(type, bytes.subspan(offset, length), depth);
    // offset ends up behind the whole descriptor, where the caller expects the next item or the
    // end.
    offset += length;
    return result;
}

AppleEventDescriptor AppleEventDescriptor::list() { return AppleEventDescriptor(typeList, {}); }

AppleEventDescriptor AppleEventDescriptor::record() { return AppleEventDescriptor(typeRecord, {}); }

AppleEventDescriptor AppleEventDescriptor::fromText(std::string_view text, FourCharCode type)
{
    // Unlike create, this does not check the size, so type should be one whose data may have any
    // length.
    return AppleEventDescriptor(type, Bytes(text.begin(), text.end()));
}

AppleEventDescriptor AppleEventDescriptor::fromInt32(std::int32_t value)
{
    return AppleEventDescriptor(typeSInt32, hostBytes(value));
}

AppleEventDescriptor AppleEventDescriptor::fromBoolean(bool value)
{
    return AppleEventDescriptor(typeBoolean, Bytes{static_cast<std::uint8_t>(value ? 1 : 0)});
}

AppleEventDescriptor AppleEventDescriptor::fromFourCharCode(FourCharCode type, FourCharCode code)
{
    return AppleEventDescriptor(type, hostBytes(code));
}

bool AppleEventDescriptor::isList() const { return m_type == typeList; }

bool AppleEventDescriptor::isRecord() const { return m_type == typeRecord; }

// Looks only at the size, not the type: a four-byte code would be returned as a number as well.
// Callers that care ask for the type first, as AppleEvent::errorNumber does.
std::optional<std::int32_t> AppleEventDescriptor::int32Value() const
{
    if (m_data.size() != sizeof(std::int32_t))
        return std::nullopt;
    std::int32_t value = 0;
    std::memcpy(&value, m_data.data(), sizeof value);
    return value;
}

std::optional<FourCharCode> AppleEventDescriptor::fourCharCodeValue() const
{
    if (m_data.size() != sizeof(FourCharCode))
        return std::nullopt;
    FourCharCode value = 0;
    std::memcpy(&value, m_data.data(), sizeof value);
    return value;
}

// The pointer leads into this descriptor and must not outlive it. Records give null here, even for
// an index in range; their values are reached through field.
const AppleEventDescriptor* AppleEventDescriptor::item(std::size_t index) const
{
    if (!isList() || index >= m_items.size())
        return nullptr;
    return &m_items[index].second;
}

bool AppleEventDescriptor::append(AppleEventDescriptor item)
{
    if (!isList())
        return false;
    m_items.emplace_back(0, std::move(item));
    return true;
}

const AppleEventDescriptor* AppleEventDescriptor::field(FourCharCode keyword) const
{
    if (!isRecord())
        return nullptr;
    for (const auto& [key, value] : m_items)
        if (key == keyword)
            return &value;
    return nullptr;
}

const AppleEventDescriptor* AppleEventDescriptor::field(FourCharCode keyword, FourCharCode type) const
{
    const AppleEventDescriptor* value = field(keyword);
    return value && value->type() == type ? value : nullptr;
}

// Replaces the first field with this keyword where it stands, so the order of fields is kept; a
// new keyword goes to the end.
bool AppleEventDescriptor::setField(FourCharCode keyword, AppleEventDescriptor value)
{
    if (!isRecord())
        return false;
    for (auto& [key, existing] : m_items) {
        if (key == keyword) {
            existing = std::move(value);
            return true;
        }
    }
    m_items.emplace_back(keyword, std::move(value));
    return true;
}

AppleEventDescriptor::Bytes AppleEventDescriptor::flatten() const
{
    Bytes out;
    flattenInto(out);
    return out;
}

// The length is known only once the contents are written, so four zero bytes hold its place and
// are overwritten at the end. A 32-bit number takes 12 bytes with lengthAt 4, giving 12 - 4 - 4 =
// 4; a list of just that number has length 4 + 12 = 16.
void AppleEventDescriptor::flattenInto(Bytes& out) const
{
    putBigEndian(out, m_type);
    // Kept as an index because out may move its storage while it grows.
    const std::size_t lengthAt = out.size();
    putBigEndian(out, 0);
    if (isList() || isRecord()) {
        putBigEndian(out, static_cast<std::uint32_t>(m_items.size()));
        for (const auto& [keyword, item] : m_items) {
            if (isRecord())
                putBigEndian(out, keyword);
            item.flattenInto(out);
        }
    } else {
        out.insert(out.end(), m_data.begin(), m_data.end());
    }
    const auto length = static_cast<std::uint32_t>(out.size() - lengthAt - 4);
    for (int i = 0; i < 4; ++i)
        out[lengthAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
}

// The bytes must be exactly one descriptor: anything after it is corrupt, and so is empty input,
// which lacks a header.
OSResult<AppleEventDescriptor> AppleEventDescriptor::unflatten(std::span<const std::uint8_t> bytes)
{
    std::size_t offset = 0;
    auto result = read(bytes, offset, 0);
    if (result && offset != bytes.size())
        return kCorrupt;
    return result;
}

} // namespace platform
