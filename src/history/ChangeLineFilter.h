#pragma once

#include "platform/plist/PlistValue.h"
#include "platform/text/StringPredicate.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelkeep {

// One kind of change line the user can hide: its settings key and the predicate of the lines it
// lets through.
struct ChangeLineFilterKind {
    std::string_view key;
    std::string_view predicate;
};

// The ten filters of the version list, in the order their predicates are joined.
const std::array<ChangeLineFilterKind, 10>& changeLineFilterKinds();
bool isChangeLineFilterKey(std::string_view key);

// The filters that are on, as one predicate over change lines. They act when the outline lists a
// record's lines, so they never change a stored record.
class ChangeLineFilter {
public:
    // A filter is on when its key holds 1; any other value, or no value, leaves it off.
    static ChangeLineFilter fromSettings(const platform::PlistDictionary& settings);

    // The lines that pass every filter that is on, in their order; the lines unchanged when none is.
    std::vector<std::string> filterArray(const std::vector<std::string>& lines) const;
    // The joined predicate format; none when no filter is on.
    const std::optional<std::string>& format() const { return m_format; }

private:
    std::optional<std::string> m_format;
    std::optional<platform::StringPredicate> m_predicate;
};

} // namespace reelkeep
