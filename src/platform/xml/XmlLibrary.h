#pragma once

#include <optional>
#include <string>

struct _xmlDoc;

namespace platform {

// Sets up the XML library's process-wide state once; it must be done before threads parse or query.
void ensureXmlLibrary();

// The document indented, in that encoding (UTF-8 when none); none when the library could not write
// it (out of memory).
std::optional<std::string> indentedText(_xmlDoc* document, const char* encoding);

} // namespace platform
