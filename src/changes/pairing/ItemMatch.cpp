/*
 * Maps a match basis to fixed text; the views refer to string literals and so never dangle.
 */
#include "changes/pairing/ItemMatch.h"

namespace reelkeep {

std::string_view matchBasisName(MatchBasis basis)
{
    switch (basis) {
    case MatchBasis::Id:
        return "id";
    case MatchBasis::UUID:
        return "UUID";
    case MatchBasis::Content:
        return "content";
    case MatchBasis::Similar:
        return "name and media";
    case MatchBasis::Position:
        return "position";
    }
    // Reached only by a value outside the listed cases.
    return "position";
}

} // namespace reelkeep
