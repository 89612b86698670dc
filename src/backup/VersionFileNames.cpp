#include "backup/VersionFileNames.h"

#include "changes/IntegerValue.h"
#include "platform/Format.h"
#include "platform/PathNames.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace reelkeep {
namespace {

bool endsWithCaseInsensitive(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(
        suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
        [](char wanted, char actual) { return wanted == std::tolower(static_cast<unsigned char>(actual)); });
}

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
    return platform::deletingPathExtension(platform::deletingPathExtension(name));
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
    return endsWithCaseInsensitive(name, ".xml") || endsWithCaseInsensitive(name, ".fcp");
}

int versionNumberOfFile(const std::string& name)
{
    return integerValue(platform::pathExtension(platform::deletingPathExtension(name)));
}

} // namespace reelkeep
