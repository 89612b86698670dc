#pragma once

#include <optional>
#include <string>

namespace platform {

// "<base>/<prefix>-<user id>": a folder of the process owner's alone inside a folder that others
// may write to (the temporary folder), created with mode 0700 when missing. None when it cannot be
// made, or when what is there is not a folder (a link, say) owned by this user and closed to others,
// since someone else could then read or swap what is put inside.
[[nodiscard]] std::optional<std::string> privateFolder(const std::string& base, const std::string& prefix);

} // namespace platform
