/*
 * Converts stored values to numbers and text and looks up dictionary keys. The conversions report
 * no failure: a type without a sensible reading gives 0 or an empty string. The lookup helpers
 * build on valueForKey, and the ones with a fallback treat a stored none like a missing key.
 */
#include "platform/plist/PlistValue.h"

#include <cstdlib>
#include <sstream>

namespace platform {

std::int64_t PlistValue::integerValue() const
{
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(m_value) ? 1 : 0;
    case Type::Integer:
        return std::get<std::int64_t>(m_value);
    case Type::Real:
        // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<std::int64_t>(std::get<double>(m_value));
    case Type::String:
        // Parsing stops at the first character that does not fit: 12abc gives 12, abc gives 0.
        return std::strtoll(std::get<std::string>(m_value).c_str(), nullptr, 10);
    default:
        return 0;
    }
}

double PlistValue::doubleValue() const
{
    switch (type()) {
    case Type::Real:
        return std::get<double>(m_value);
    case Type::String:
        return std::strtod(std::get<std::string>(m_value).c_str(), nullptr);
    default:
        return static_cast<double>(integerValue());
    }
}

std::string PlistValue::stringValue() const
{
    switch (type()) {
    case Type::String:
        return std::get<std::string>(m_value);
    case Type::Boolean:
    case Type::Integer:
        return std::to_string(integerValue());
    case Type::Real: {
        std::ostringstream out;
        // The stream's default precision keeps six significant digits: 3.14159265 becomes 3.14159.
        out << std::get<double>(m_value);
        return out.str();
    }
    default:
        return {};
    }
}

const PlistValue* PlistValue::find(const std::string& key) const
{
    const PlistDictionary* dict = asDictionary();
    return dict ? valueForKey(*dict, key) : nullptr;
}

const PlistValue* valueForKey(const PlistDictionary& dict, const std::string& key)
{
    auto it = dict.find(key);
    // The pointer refers into dict and is valid while that entry stays in it.
    return it == dict.end() ? nullptr : &it->second;
}

std::int64_t integerForKey(const PlistDictionary& dict, const std::string& key, std::int64_t fallback)
{
    const PlistValue* value = valueForKey(dict, key);
    // The fallback covers missing and none alone; an array under the key gives 0, not the
    // fallback.
    return value && !value->isNone() ? value->integerValue() : fallback;
}

std::string stringForKey(const PlistDictionary& dict, const std::string& key, const std::string& fallback)
{
    const PlistValue* value = valueForKey(dict, key);
    return value && !value->isNone() ? value->stringValue() : fallback;
}

} // namespace platform
