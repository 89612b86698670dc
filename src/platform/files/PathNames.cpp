/*
 * Takes path strings apart without touching the file system. The public functions first drop
 * trailing slashes, then look for the last slash or, through extensionDot(), for the last dot.
 */
#include "platform/files/PathNames.h"

namespace platform {
namespace {

std::string_view withoutTrailingSlashes(std::string_view path)
{
    // The size test keeps "/" whole and leaves an empty path alone.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

// Position of the dot that starts the extension of the last component, or npos.
size_t extensionDot(std::string_view path)
{
    const size_t nameStart = path.rfind('/') + 1; // npos + 1 == 0
    const size_t dot = path.rfind('.');
    // No extension when the dot lies in an earlier folder ("a.b/c"), starts the name, or ends it
    // ("name.").
    if (dot == std::string_view::npos || dot <= nameStart || dot + 1 == path.size())
        return std::string_view::npos;
    return dot;
}

} // namespace

std::string lastPathComponent(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    if (path == "/")
        return "/";
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string deletingLastPathComponent(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    if (slash == 0)
        return "/";
    // Doubled slashes before the name go too: "/usr//lib" is cut to "/usr/" and then becomes
    // "/usr".
    return std::string(withoutTrailingSlashes(path.substr(0, slash)));
}

std::string pathExtension(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    const size_t dot = extensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

// Removes one extension only: "a.tar.gz" becomes "a.tar".
std::string deletingPathExtension(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    const size_t dot = extensionDot(path);
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

} // namespace platform
