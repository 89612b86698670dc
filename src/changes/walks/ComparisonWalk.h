#pragma once

#include "changes/walks/DocumentWalk.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelkeep {

// Walks the newer and the older document side by side in document order, one node of each per
// turn, kept in step by element names: changed leaves are worded by the change wording, elements
// the newer document gained by the addition lines; the removed items are listed after the walk.
class ComparisonWalk final : public DocumentWalk {
public:
    explicit ComparisonWalk(const WalkInputs& inputs) : DocumentWalk(inputs) {}

    std::optional<std::vector<std::string>> run(const platform::XmlDocument& newDoc,
                                                const platform::XmlDocument& oldDoc) override;

private:
    // One turn; false when it found the comparison cancelled.
    bool turn();
    void compareLeaves(std::string_view name);
    // A renamed effect or sequence: its line, and nothing else of it is compared.
    void compareRenamed(platform::XmlNode parent, const std::string& newValue);
    void appendWordedLine(std::string_view name, const std::string& newValue, const std::string& oldValue);
    void stepBoth();
    void handleDifferingNames(std::string_view newName, std::string_view oldName);
    // Rows of the addition table that end the turn; false for the names that go on to the lookahead.
    bool announceAddition(std::string_view newName);
    void jumpNewPastItemAndRealign();
    void realignOld();

    platform::XmlNode m_new;
    platform::XmlNode m_old;
    // The element of the leaf whose line the wording appended last.
    std::string m_lastDescribed;
};

} // namespace reelkeep
