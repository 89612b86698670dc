#include "backup/VersionFileNames.h"

#include "platform/text/IntegerValue.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Format.h"
#include "platform/files/FittedName.h"
#include "platform/files/PathNames.h"

#include <algorithm>
#include <string_view>

namespace reelkeep {
namespace {

constexpr std::size_t kPaddedDigits = 5;
// "." + five digits + ".fcp" or ".xml" after the base name.
constexpr std::size_t kVersionSuffixBytes = 1 + kPaddedDigits + 4;

} // namespace

std::string padNumber(int number)
{
    if (number <= 9)
        return platform::stringWithFormat("0000%i", number);
    if (number <= 99)
        return platform::stringWithFormat("000%i", number);
    if (number <= 999)
        return platform::stringWithFormat("00%i", number);
    if (number <= 9999)
        return platform::stringWithFormat("0%i", number);
    return platform::stringWithFormat("%i", number);
}

std::string versionBaseName(const std::string& projectPath)
{
    const std::string name = platform::lastPathComponent(projectPath);
    // A base this long would give version names beyond the name limit: no version could be stored.
    return platform::fittedName(platform::deletingPathExtension(platform::deletingPathExtension(name)),
                                platform::kMaxNameBytes - kVersionSuffixBytes);
}

std::string projectCopyName(const std::string& baseName, int number)
{
    return platform::stringWithFormat("%@.%@.fcp", baseName, padNumber(number));
}

std::string xmlExportName(const std::string& baseName, int number)
{
    return platform::stringWithFormat("%@.%@.xml", baseName, padNumber(number));
}

bool isVersionFileName(const std::string& name)
{
    if (!platform::endsWithIgnoringCase(name, ".xml") && !platform::endsWithIgnoringCase(name, ".fcp"))
        return false;
    // Only "<base>.<number>.<kind>" counts: a stray notes.xml must not reset the numbering and lead
    // to a version being written over.
    const std::string stem = platform::deletingPathExtension(name);
    const std::string number = platform::pathExtension(stem);
    // The digits must leave room for a dot and at least one character of base name:
    // Interview.00012 passes with 5 < 14, while a stem of just .00012 fails at 5 < 5. The
    // subtraction cannot wrap, since an empty stem has already failed the digit count.
    return number.size() >= kPaddedDigits && number.size() < stem.size() - 1 &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int versionNumberOfFile(const std::string& name)
{
    return integerValue(platform::pathExtension(platform::deletingPathExtension(name)));
}

} // namespace reelkeep
