/*
 * Turns a property-list value into JSON text by appending to one output string. appendValue
 * switches on the stored type and calls itself for the items of arrays and dictionaries, so its
 * recursion is as deep as the value nests. Strings, keys and dates pass through appendString,
 * which does the quoting and escaping. Data, none and non-finite numbers come out as null.
 */
#include "platform/plist/PlistJson.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {

void appendString(std::string& out, const std::string& text)
{
    out += '"';
    // The unsigned type matters: as a signed char, a UTF-8 byte of 0x80 or more would be negative,
    // fall below 0x20 and be escaped. Such bytes are copied unchanged.
    for (const unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                std::array<char, 8> escape{};
                std::snprintf(escape.data(), escape.size(), "\\u%04x", c);
                out += escape.data();
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

std::string isoDate(const platform::PlistDate& date)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 32> text{};
    // strftime returns the length it wrote, which cuts the string to size; the format holds whole
    // seconds, so fractions are lost.
    return std::string(text.data(), std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &utc));
}

void appendValue(std::string& out, const PlistValue& value)
{
    using Type = PlistValue::Type;
    switch (value.type()) {
    case Type::Boolean:
        out += value.boolValue() ? "true" : "false";
        break;
    case Type::Integer:
        out += std::to_string(value.integerValue());
        break;
    case Type::Real: {
        std::array<char, 32> number{};
        // Seventeen significant digits bring a double back exactly, at the price of forms such as
        // 0.10000000000000001 for 0.1.
        std::snprintf(number.data(), number.size(), "%.17g", value.doubleValue());
        out += std::isfinite(value.doubleValue()) ? number.data() : "null";
        break;
    }
    case Type::String:
        appendString(out, *value.asString());
        break;
    case Type::Date:
        appendString(out, isoDate(*value.asDate()));
        break;
    case Type::Array: {
        out += '[';
        const char* separator = "";
        for (const PlistValue& item : *value.asArray()) {
            out += separator;
            appendValue(out, item);
            separator = ",";
        }
        out += ']';
        break;
    }
    case Type::Dictionary: {
        out += '{';
        const char* separator = "";
        for (const auto& [key, item] : *value.asDictionary()) {
            out += separator;
            appendString(out, key);
            out += ':';
            appendValue(out, item);
            separator = ",";
        }
        out += '}';
        break;
    }
    case Type::Data: // version records hold no data
    case Type::None:
        out += "null";
        break;
    }
}

} // namespace

std::string jsonFromPlist(const PlistValue& value)
{
    std::string out;
    appendValue(out, value);
    return out;
}

} // namespace platform
