/*
 * Lists a folder's names in an order that ignores case yet never leaves two different names tied,
 * so the same names come out in the same sequence however the directory returns them.
 */
#include "history/VersionFolderListing.h"

#include "platform/files/FileManager.h"

#include <algorithm>
#include <cctype>

namespace reelkeep {

bool caseInsensitiveLess(const std::string& left, const std::string& right)
{
    const auto folded = [](unsigned char c) { return std::tolower(c); };
    const bool less =
        std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                     [&](unsigned char a, unsigned char b) { return folded(a) < folded(b); });
    // When neither direction is less, the names differ at most in case and the plain comparison
    // decides: "Film.xml" comes before "film.xml", as 'F' is the smaller character.
    const bool greater =
        std::lexicographical_compare(right.begin(), right.end(), left.begin(), left.end(),
                                     [&](unsigned char a, unsigned char b) { return folded(a) < folded(b); });
    // Names equal but for case keep a fixed order.
    return less || (!greater && left < right);
}

std::vector<std::string> versionFolderListing(const std::string& folder, bool dropHiddenNames)
{
    std::vector<std::string> names = platform::FileManager::contentsOfDirectory(folder);
    if (dropHiddenNames)
        std::erase_if(names, [](const std::string& name) { return name.front() == '.'; });
    std::sort(names.begin(), names.end(), caseInsensitiveLess);
    return names;
}

} // namespace reelkeep
