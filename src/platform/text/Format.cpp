/*
 * Expands a printf-like format from a list of typed arguments instead of C varargs. formatWithArgs
 * scans the text, rebuilds each numeric conversion as a spec of its own and hands it to printOne
 * with a value converted to the type that spec expects. Conversions take the arguments strictly in
 * order, whatever type each holds.
 */
#include "platform/text/Format.h"

#include <cstdio>
#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

long long asSigned(const FormatArg& arg)
{
    if (auto v = std::get_if<long long>(&arg))
        return *v;
    if (auto v = std::get_if<unsigned long long>(&arg))
        return static_cast<long long>(*v);
    if (auto v = std::get_if<double>(&arg))
        return static_cast<long long>(*v);
    // Text is read as a decimal number, giving 0 when it does not start with one.
    return std::strtoll(std::get<std::string>(arg).c_str(), nullptr, 10);
}

double asDouble(const FormatArg& arg)
{
    if (auto v = std::get_if<double>(&arg))
        return *v;
    if (auto v = std::get_if<long long>(&arg))
        return static_cast<double>(*v);
    if (auto v = std::get_if<unsigned long long>(&arg))
        return static_cast<double>(*v);
    return std::strtod(std::get<std::string>(arg).c_str(), nullptr);
}

std::string asText(const FormatArg& arg)
{
    if (auto v = std::get_if<std::string>(&arg))
        return *v;
    if (auto v = std::get_if<long long>(&arg))
        return std::to_string(*v);
    if (auto v = std::get_if<unsigned long long>(&arg))
        return std::to_string(*v);
    return std::to_string(std::get<double>(arg));
}

template <class T> std::string printOne(const std::string& spec, T value)
{
    char small[64];
    int needed = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (needed < 0)
        return {};
    // snprintf returns the full length without the terminator, so 63 characters still fit here,
    // while 64 or more were cut and are printed again into a buffer of the exact size.
    if (static_cast<size_t>(needed) < sizeof small)
        return std::string(small, static_cast<size_t>(needed));
    std::string big(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(big.data(), big.size(), spec.c_str(), value);
    big.resize(static_cast<size_t>(needed));
    return big;
}

bool isLengthModifier(char c)
{
    return c == 'h' || c == 'l' || c == 'q' || c == 'z' || c == 'j' || c == 't' || c == 'L';
}

} // namespace

std::string formatWithArgs(std::string_view format, std::span<const FormatArg> args)
{
    // Used once the arguments run out: empty as text, 0 through strtoll and strtod.
    static const FormatArg missing = std::string();
    std::string out;
    out.reserve(format.size() + 16);
    size_t next = 0;
    auto take = [&]() -> const FormatArg& { return next < args.size() ? args[next++] : missing; };

    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // Flags, width and precision are kept for snprintf; length modifiers are replaced.
        std::string spec = "%";
        // j runs ahead while i stays on the percent sign, so an unfinished or unknown conversion
        // can be copied from i as written.
        size_t j = i + 1;
        while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos)
            spec += format[j++];
        while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == '.'))
            spec += format[j++];
        while (j < format.size() && isLengthModifier(format[j]))
            ++j;
        // The format ended inside a conversion, as in "50%", so the rest is kept from the percent
        // sign on.
        if (j >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        const char conversion = format[j];
        switch (conversion) {
        case '%':
            out += '%';
            break;
        case '@':
        case 's':
            // Flags, width and precision do not apply to text: "%5s" with "ab" gives "ab".
            out += asText(take());
            break;
        case 'd':
        case 'i':
            // The value is a long long, so the spec gets "ll" whatever the format said: "%03ld"
            // with 7 becomes "%03lld" and prints "007".
            out += printOne(spec + "ll" + conversion, asSigned(take()));
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            // The detour through signed loses nothing for integers: 18446744073709551615 becomes
            // -1, and the cast turns it back.
            out += printOne(spec + "ll" + conversion, static_cast<unsigned long long>(asSigned(take())));
            break;
        case 'c':
            out += printOne(spec + 'c', static_cast<int>(asSigned(take())));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            out += printOne(spec + conversion, asDouble(take()));
            break;
        default:
            // Not a conversion: keep the text as written.
            out.append(format.substr(i, j - i + 1));
            break;
        }
        // Leaves i on the conversion character; the loop's increment then steps past it.
        i = j;
    }
    return out;
}

} // namespace platform
