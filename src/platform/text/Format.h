#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

// One argument of a format: text, a signed or unsigned integer, or a floating-point number.
using FormatArg = std::variant<std::string, long long, unsigned long long, double>;

template <class T> FormatArg toFormatArg(T&& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>)
        return static_cast<long long>(value);
    else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>)
        return static_cast<long long>(value);
    else if constexpr (std::is_integral_v<V>)
        return static_cast<unsigned long long>(value);
    else if constexpr (std::is_floating_point_v<V>)
        return static_cast<double>(value);
    else if constexpr (std::is_enum_v<V>)
        return static_cast<long long>(value);
    else
        return std::string(std::string_view(value));
}

// Fills the system's own format strings: printf semantics for the numeric conversions
// (%i, %d, %u, %llu, %x, %0.2f, %0.2i, ...), %@ and %s for text, %% for a percent sign.
// Missing arguments format as empty text or zero. Outside text is an argument, never a format.
std::string formatWithArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args> std::string stringWithFormat(std::string_view format, Args&&... args)
{
    const std::vector<FormatArg> packed{toFormatArg(std::forward<Args>(args))...};
    return formatWithArgs(format, packed);
}

} // namespace platform
