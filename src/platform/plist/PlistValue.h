#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistDictionary = std::map<std::string, PlistValue>;
using PlistData = std::vector<std::uint8_t>;
using PlistDate = std::chrono::system_clock::time_point;

// A property-list value: boolean, integer, real, string, date, data, array or dictionary,
// or none (the empty value, never written to a file).
class PlistValue {
public:
    enum class Type { None, Boolean, Integer, Real, String, Date, Data, Array, Dictionary };

    PlistValue() = default;
    PlistValue(bool value) : m_value(value) {}
    PlistValue(int value) : m_value(static_cast<std::int64_t>(value)) {}
    PlistValue(long value) : m_value(static_cast<std::int64_t>(value)) {}
    PlistValue(long long value) : m_value(static_cast<std::int64_t>(value)) {}
    PlistValue(unsigned value) : m_value(static_cast<std::int64_t>(value)) {}
    PlistValue(unsigned long value) : m_value(static_cast<std::int64_t>(value)) {}
    PlistValue(unsigned long long value) : m_value(static_cast<std::int64_t>(value)) {}
    PlistValue(double value) : m_value(value) {}
    PlistValue(const char* value) : m_value(std::string(value)) {}
    PlistValue(std::string value) : m_value(std::move(value)) {}
    PlistValue(PlistDate value) : m_value(value) {}
    PlistValue(PlistData value) : m_value(std::move(value)) {}
    PlistValue(PlistArray value) : m_value(std::move(value)) {}
    PlistValue(PlistDictionary value) : m_value(std::move(value)) {}

    Type type() const { return static_cast<Type>(m_value.index()); }
    bool isNone() const { return type() == Type::None; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Real || type() == Type::Boolean; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isDate() const { return type() == Type::Date; }

    // The number value of whatever is stored, as the platform's readers take it: booleans are 0 and
    // 1, strings are parsed from their start, anything else is 0.
    std::int64_t integerValue() const;
    double doubleValue() const;
    bool boolValue() const { return integerValue() != 0; }
    // Strings as they are, numbers in their usual text form; empty for anything else.
    std::string stringValue() const;

    const std::string* asString() const { return std::get_if<std::string>(&m_value); }
    const PlistArray* asArray() const { return std::get_if<PlistArray>(&m_value); }
    PlistArray* asArray() { return std::get_if<PlistArray>(&m_value); }
    const PlistDictionary* asDictionary() const { return std::get_if<PlistDictionary>(&m_value); }
    PlistDictionary* asDictionary() { return std::get_if<PlistDictionary>(&m_value); }
    const PlistDate* asDate() const { return std::get_if<PlistDate>(&m_value); }
    const PlistData* asData() const { return std::get_if<PlistData>(&m_value); }

    // The value under key when this is a dictionary that has it; otherwise null.
    const PlistValue* find(const std::string& key) const;

    bool operator==(const PlistValue& other) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, PlistDate, PlistData, PlistArray,
                 PlistDictionary>
        m_value;
};

// Lookups in a dictionary with the caller's fallback for a missing key.
std::int64_t integerForKey(const PlistDictionary& dict, const std::string& key, std::int64_t fallback);
std::string stringForKey(const PlistDictionary& dict, const std::string& key, const std::string& fallback);
const PlistValue* valueForKey(const PlistDictionary& dict, const std::string& key);

// Writes the value as an XML property list, for diagnostics and test failures.
std::ostream& operator<<(std::ostream& out, const PlistValue& value);

} // namespace platform
