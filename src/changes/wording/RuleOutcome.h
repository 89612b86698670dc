#pragma once

#include <optional>
#include <string>
#include <utility>

namespace reelkeep {

// How a wording rule ends: with a line, with nothing to report, or by handing the leaf to the
// fallback line.
class RuleOutcome {
public:
    static RuleOutcome line(std::string text) { return RuleOutcome(std::move(text), false); }
    static RuleOutcome nothing() { return RuleOutcome(std::nullopt, false); }
    static RuleOutcome fallback() { return RuleOutcome(std::nullopt, true); }

    bool isFallback() const { return m_fallback; }
    std::optional<std::string> takeText() { return std::move(m_text); }

private:
    RuleOutcome(std::optional<std::string> text, bool fallback) : m_text(std::move(text)), m_fallback(fallback) {}

    std::optional<std::string> m_text;
    bool m_fallback;
};

} // namespace reelkeep
