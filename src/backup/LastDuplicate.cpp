/*
 * Drops a stored version that changed nothing by comparing the last two entries of its folder.
 * removeLastDuplicateForProject requires both names to share an extension and lets
 * haveSameContents decide from type, size and then bytes; on a match the later entry goes and the
 * earlier one stays. One call compares one pair, so it has to run after each stored file.
 */
#include "backup/LastDuplicate.h"

#include "foundation/FWLocalPaths.h"
#include "platform/diagnostics/Console.h"
#include "platform/text/AsciiCase.h"
#include "platform/files/FileManager.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"
#include "support/FWException.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace reelkeep {
namespace {

// Regular files only: a folder or an unreadable file is never taken for a duplicate.
bool haveSameContents(const std::string& first, const std::string& second)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(first, error) || !std::filesystem::is_regular_file(second, error))
        return false;
    // Different sizes settle it without reading. error is tested after both calls because two
    // failed calls return the same value and would look equal.
    const auto size = std::filesystem::file_size(first, error);
    if (error || size != std::filesystem::file_size(second, error) || error)
        return false;
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    if (!a || !b)
        return false;
    std::vector<char> left(1 << 16);
    std::vector<char> right(left.size());
    while (a && b) {
        a.read(left.data(), static_cast<std::streamsize>(left.size()));
        b.read(right.data(), static_cast<std::streamsize>(right.size()));
        if (a.gcount() != b.gcount() || !std::equal(left.begin(), left.begin() + a.gcount(), right.begin()))
            return false;
    }
    // A read error also ends the loop, so both streams must have reached their end. Two empty
    // files count as equal.
    return a.eof() && b.eof();
}

} // namespace

bool removeLastDuplicateForProject(const std::string& versionFolder)
{
    bool removed = false;
    FWException::guard("-[AppController removeLastDuplicateForProject:]", [&] {
        const std::vector<std::string> names = platform::FileManager::contentsOfDirectory(versionFolder);
        if (names.size() < 2)
            return;
        const std::string& lastName = names.back();
        const std::string& previousName = names[names.size() - 2];
        // Show.00006.fcp and Show.00007.fcp are compared; with Show.00006.xml between them the
        // last two differ in extension and nothing is removed.
        if (platform::asciiLowercased(platform::pathExtension(lastName)) !=
            platform::asciiLowercased(platform::pathExtension(previousName)))
            return;
        const std::string last = appendingPathComponent(versionFolder, lastName);
        const std::string previous = appendingPathComponent(versionFolder, previousName);
        if (!haveSameContents(last, previous))
            return;
        platform::consoleLog(platform::stringWithFormat("Attempting to remove duplicate file %@...", last));
        removed = bool(platform::FileManager::removeItem(last));
    });
    return removed;
}

} // namespace reelkeep
