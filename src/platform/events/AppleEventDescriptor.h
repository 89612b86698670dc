#pragma once

#include "platform/codes/FourCharCode.h"
#include "platform/codes/OSResult.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A typed piece of Apple-event data: a type code and its bytes, or a list ('list') of descriptors,
// or a record ('reco') of keyword → descriptor fields. Lists and records nest. A descriptor
// flattens to bytes and is rebuilt from them, which is how it travels between processes.
//
// Numbers and codes held as data (a 'long', a 'sign') are stored in the host's byte order.
class AppleEventDescriptor {
public:
    using Bytes = std::vector<std::uint8_t>;

    // The null descriptor ('null', no data).
    AppleEventDescriptor() = default;

    // A descriptor of any type from its data. Types of a fixed size ('bool', 'long', 'type',
    // 'sign', 'fsrf', 'null') must get exactly that many bytes; 'list' and 'reco' take their own
    // flattened contents. errAECorruptData otherwise.
    static OSResult<AppleEventDescriptor> create(FourCharCode type, std::span<const std::uint8_t> data);
    static AppleEventDescriptor list();
    static AppleEventDescriptor record();
    static AppleEventDescriptor fromText(std::string_view text, FourCharCode type);
    static AppleEventDescriptor fromInt32(std::int32_t value);
    static AppleEventDescriptor fromBoolean(bool value);
    static AppleEventDescriptor fromFourCharCode(FourCharCode type, FourCharCode code);

    FourCharCode type() const { return m_type; }
    bool isList() const;
    bool isRecord() const;
    // The bytes of a plain descriptor; empty for a list or a record.
    const Bytes& data() const { return m_data; }
    std::string stringValue() const { return std::string(m_data.begin(), m_data.end()); }
    std::optional<std::int32_t> int32Value() const;
    std::optional<FourCharCode> fourCharCodeValue() const;

    // Items of a list, or fields of a record, in order.
    std::size_t count() const { return m_items.size(); }
    // The list's item at a zero-based index; null past the end or when this is not a list.
    const AppleEventDescriptor* item(std::size_t index) const;
    // Appends to a list; false when this is not a list.
    bool append(AppleEventDescriptor item);
    // A record's field; null when missing or when this is not a record.
    const AppleEventDescriptor* field(FourCharCode keyword) const;
    // The same, only when the field has that type.
    const AppleEventDescriptor* field(FourCharCode keyword, FourCharCode type) const;
    // Sets a record's field, replacing an earlier one of the same keyword; false when this is not a record.
    bool setField(FourCharCode keyword, AppleEventDescriptor value);

    Bytes flatten() const;
    // Rebuilds a descriptor from flatten's bytes; errAECorruptData for anything else.
    static OSResult<AppleEventDescriptor> unflatten(std::span<const std::uint8_t> bytes);

    bool operator==(const AppleEventDescriptor&) const = default;

private:
    AppleEventDescriptor(FourCharCode type, Bytes data) : m_type(type), m_data(std::move(data)) {}
    void flattenInto(Bytes& out) const;
    static OSResult<AppleEventDescriptor> read(std::span<const std::uint8_t> bytes, std::size_t& offset, int depth);
    static OSResult<AppleEventDescriptor> withContents(FourCharCode type, std::span<const std::uint8_t> payload,
                                                       int depth);

    FourCharCode m_type = fourCharCode("null");
    Bytes m_data;
    // List items carry the keyword 0.
    std::vector<std::pair<FourCharCode, AppleEventDescriptor>> m_items;
};

} // namespace platform
