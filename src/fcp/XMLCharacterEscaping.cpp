#include "fcp/XMLCharacterEscaping.h"

#include "platform/text/Format.h"
#include "platform/text/Utf8.h"

namespace reelkeep {

std::string escapeCharactersInXMLString(const std::string& text)
{
    constexpr char32_t kReplacementCharacter = 0xFFFD;
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t start = offset;
        // Nothing else moves offset, so the loop relies on decodeUtf8 advancing it. A failed
        // decode becomes 65533 and comes out as "&#65533;".
        const char32_t character = platform::decodeUtf8(text, offset).value_or(kReplacementCharacter);
        if (character > 159 || character == 13)
            escaped += platform::stringWithFormat("&#%i;", static_cast<long long>(character));
        else
            escaped.append(text, start, offset - start);
    }
    return escaped;
}

} // namespace reelkeep
