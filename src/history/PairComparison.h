#pragma once

#include "platform/plist/PlistValue.h"

#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class Progress;
class VersionRecordSource;

// Any two stored versions compared: the change lines of the newer's XML against the older's. Each
// pair's lines are kept in the project's changelist cache in a section of their own (an array, so
// that nothing reading the version records takes it for one) and reused.
namespace PairComparison {

inline constexpr const char* kSectionKey = "comparedPairs";

// The XML file of version `number` in the folder; none when it has none.
std::optional<std::string> versionXmlFile(const std::string& versionFolder, int number);

// The lines kept in cache for the pair of XML file names under the comparison; none when not kept.
std::optional<std::vector<std::string>> keptLines(const platform::PlistDictionary& cache, const std::string& older,
                                                  const std::string& newer, const std::string& comparison);
void keepLines(platform::PlistDictionary& cache, const std::string& older, const std::string& newer,
               const std::string& comparison, const std::vector<std::string>& lines);

// The lines of newerXml against olderXml, from the folder's cache when kept there, otherwise
// compared by records and then kept; none when the comparison failed or was cancelled.
std::optional<std::vector<std::string>> compare(const std::string& versionFolder, const std::string& olderXml,
                                                const std::string& newerXml, VersionRecordSource& records,
                                                Progress& progress, bool useCache);

} // namespace PairComparison
} // namespace reelkeep
