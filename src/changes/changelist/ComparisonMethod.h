#pragma once

#include "platform/plist/PlistValue.h"

#include <optional>
#include <string_view>

namespace reelkeep {

// Which comparison makes the changelists: the aligned one, which pairs the children of matched
// elements as sequences, or the walk in document order as first designed.
enum class ComparisonMethod { Aligned, Designed };

// The settings key that chooses it, with the value "aligned" or "designed"; a missing or unknown
// value means the aligned comparison.
inline constexpr const char* kComparisonWalkKey = "comparisonWalk";

// "aligned" or "designed": the setting's value, the cache's stamp and reelkeep-diff's --walk.
std::string_view comparisonMethodName(ComparisonMethod method);
std::optional<ComparisonMethod> comparisonMethodNamed(std::string_view name);
// The method the settings choose; the aligned comparison when they cannot be read.
ComparisonMethod comparisonMethodFromSettings(const std::optional<platform::PlistDictionary>& settings);

} // namespace reelkeep
