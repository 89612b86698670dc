#pragma once

#include "platform/PlistValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Property lists in the XML and binary encodings, read and written with libplist.
namespace PropertyList {

// Parses either encoding; none when the bytes are not a property list.
std::optional<PlistValue> fromBytes(std::string_view bytes);
// Reads a whole file; none when it is missing, unreadable or not a property list.
std::optional<PlistValue> readFile(const std::string& path);
std::string toXml(const PlistValue& value);
// Writes the XML encoding atomically.
bool writeFile(const std::string& path, const PlistValue& value, std::string* error = nullptr);

} // namespace PropertyList
} // namespace platform
