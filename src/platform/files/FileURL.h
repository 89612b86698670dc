#pragma once

#include <string>

namespace platform {

// "file://" and the absolute path with every byte outside the unreserved set and "/" escaped as
// %XX, the form desktop tools take file URLs in.
std::string fileURLForPath(const std::string& absolutePath);
// The path part of that URL: the path with the same bytes escaped.
std::string urlEscapedPath(const std::string& path);

} // namespace platform
