#include "history/VersionSummary.h"

#include "history/ChangeLineFilter.h"
#include "history/VersionMarks.h"
#include "platform/text/StringPredicate.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace reelkeep {
namespace {

struct Kind {
    std::string_view filterKey;
    const char* one;
    const char* many;
};

// The most particular kinds first.
constexpr std::array<Kind, 10> kKinds{{
    {"filterSubclips", "subclip", "subclips"},
    {"filterMulticlips", "multiclip", "multiclips"},
    {"filterFreezeFrames", "freeze frame", "freeze frames"},
    {"filterMarkers", "marker", "markers"},
    {"filterInPoints", "In Point", "In Points"},
    {"filterOutPoints", "Out Point", "Out Points"},
    {"filterFilters", "filter", "filters"},
    {"filterSequences", "sequence", "sequences"},
    {"filterClips", "clip", "clips"},
    {"filterBins", "bin", "bins"},
}};
constexpr Kind kOther{"", "other", "other"};

// A line is of a kind when that kind's filter would hide it.
std::optional<platform::StringPredicate> hiddenBy(std::string_view key)
{
    for (const ChangeLineFilterKind& kind : changeLineFilterKinds()) {
        if (kind.key != key)
            continue;
        if (auto predicate = platform::StringPredicate::predicateWithFormat(kind.predicate))
            return std::move(predicate).value();
        return std::nullopt;
    }
    return std::nullopt;
}

const Kind& kindOf(const std::string& line)
{
    static const std::vector<std::optional<platform::StringPredicate>> predicates = [] {
        std::vector<std::optional<platform::StringPredicate>> made;
        for (const Kind& kind : kKinds)
            made.push_back(hiddenBy(kind.filterKey));
        return made;
    }();
    for (std::size_t index = 0; index < kKinds.size(); ++index)
        if (predicates[index] && !predicates[index]->evaluateWithObject(line))
            return kKinds[index];
    return kOther;
}

bool isCounted(const std::string& line)
{
    return line != "(Base version)" && line != "No change" && !line.starts_with("XML copy ") &&
           !line.starts_with("Project file size exceeds") && !VersionMarks::isMarkLine(line);
}

std::string counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::string versionSummary(const std::vector<std::string>& lines)
{
    std::map<const Kind*, std::size_t> counts;
    std::size_t total = 0;
    for (const std::string& line : lines)
        if (isCounted(line)) {
            ++counts[&kindOf(line)];
            ++total;
        }
    if (total == 0)
        return {};
    std::vector<std::pair<const Kind*, std::size_t>> ordered(counts.begin(), counts.end());
    // The largest count first; "other" last among equals, the kinds in their order otherwise.
    const auto rank = [](const Kind* kind) {
        return kind == &kOther ? kKinds.size() : std::size_t(kind - kKinds.data());
    };
    std::sort(ordered.begin(), ordered.end(), [&](const auto& left, const auto& right) {
        return left.second != right.second ? left.second > right.second : rank(left.first) < rank(right.first);
    });
    std::string summary = counted(total, "change", "changes") + ":";
    for (std::size_t index = 0; index < ordered.size(); ++index)
        summary += (index == 0 ? " " : ", ") +
                   counted(ordered[index].second, ordered[index].first->one, ordered[index].first->many);
    return summary;
}

} // namespace reelkeep
