#include "platform/events/ApplicationSignatures.h"

#include <array>
#include <utility>

namespace platform {

std::optional<std::string> bundleIdentifierForSignature(FourCharCode signature)
{
    static constexpr std::array<std::pair<FourCharCode, const char*>, 1> kKnown{{
        {fourCharCode("KeyG"), "com.apple.FinalCutPro"},
    }};
    for (const auto& [code, bundleIdentifier] : kKnown)
        if (code == signature)
            return bundleIdentifier;
    return std::nullopt;
}

} // namespace platform
