#pragma once

namespace platform {

// Sets up the XML library's process-wide state once; it must be done before threads parse or query.
void ensureXmlLibrary();

} // namespace platform
